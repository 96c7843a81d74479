// Collects the conversion reports that the user would be shown.
#pragma once

#include "Model/ModelEvents.h"
#include "Model/Project/ProjectConversion.h"

struct eReportRecorder
{
    // The lines of all reports so far; empty when there was none.
    std::string details() const
    {
        std::string text;
        for (const eConversionReportText& report : shown)
            text += report.details.utf8_string();
        return text;
    }

    std::vector<eConversionReportText> shown;
    eSubscription subscription = theModelEvents->conversionReported.subscribe(
        [this](const eConversionReportText& report) { shown.push_back(report); });
};
