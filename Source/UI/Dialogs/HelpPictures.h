#pragma once

// The manual's pictures are screenshots at the screen's own scale, so that their text reads as on the screen. On a page
// narrower than a picture, as at a large screen scale, the picture is drawn as wide as the page, smoothly scaled at the
// screen's resolution, rather than cut off behind a scroll bar.

class wxHtmlWindow;

// Makes the pictures of the pages that `window` shows fit its width.
void fitPicturesToPage(wxHtmlWindow& window);
