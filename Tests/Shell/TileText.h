// A desktop's tiles as a short text: "ay(bc)" is pane a beside a column of b and c. Each letter is the
// path of a pane of the type "Probe".
#pragma once

#include "UI/Panes/GridTile.h"

#include <string>

inline std::string tileXml(const std::string& text)
{
    std::string xml;
    std::vector<std::string> open;
    for (const char letter : text)
    {
        if (letter == 'x' || letter == 'y')
        {
            xml += "<" + open.emplace_back(letter + std::string{"-list>"});
        }
        else if (letter == ')')
        {
            xml += "</" + open.back();
            open.pop_back();
        }
        else if (letter != '(')
        {
            xml += std::string{"<window type='Probe' path='"} + letter + "'/>";
        }
    }
    return xml;
}

inline std::string tileText(const eGridTile& list)
{
    std::string text;
    for (const auto& tile : list.children)
    {
        if (tile->isLeaf())
            text += tile->paneId.type == "Probe" ? tile->paneId.path.utf8_string() : tile->paneId.type.utf8_string();
        else
            text += (tile->horizontal ? "x(" : "y(") + tileText(*tile) + ")";
    }
    return text;
}
