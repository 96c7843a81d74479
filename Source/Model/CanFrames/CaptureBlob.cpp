#include "Model/CanFrames/CaptureBlob.h"

#include "Common/Bytes.h"

std::optional<eCaptureBlob> parseCaptureBlob(eByteSpan bytes)
{
    if (bytes.size() != captureBlob::size)
        return std::nullopt;
    eByteReader in{bytes};
    in.skip(captureBlob::lengthByte);
    eCaptureBlob blob;
    blob.length = in.u8() >> 4;
    const eByteSpan data = in.bytes(blob.data.size());
    std::copy(data.begin(), data.end(), blob.data.begin());
    blob.counter = in.u32();
    return blob;
}

eBytes encodeCaptureBlob(const eCaptureBlob& blob)
{
    eBytes bytes;
    eByteWriter{bytes}.u8(0).u8(static_cast<uint8_t>(blob.length << 4)).bytes(blob.data).u32(blob.counter);
    return bytes;
}

wxString eCaptureRate::frequencyText(uint32_t counter, double nowSeconds) const
{
    const double elapsed = nowSeconds - m_start;
    if (!(elapsed > 0))
        return {};
    return wxString::Format("%.1f", counter / elapsed);
}

eCaptureTexts captureTexts(const eCaptureBlob& blob, const wxString& frequency)
{
    eCaptureTexts texts;
    if (!blob.hasFrame())
    {
        texts.length = "-";
        return texts;
    }
    texts.length = wxString::Format("%i", blob.length);
    for (int i = 0; i < blob.length; ++i)
        texts.bytes[static_cast<size_t>(i)] = wxString::Format("%02X", blob.data[static_cast<size_t>(i)]);
    texts.frequency = frequency;
    return texts;
}
