#pragma once

class QFont;

namespace ui {

// The forms were laid out for the platforms' usual dialog text: 9 point at 96 dots per inch,
// 12 pixels. A user who raises the text size (a larger font, or more dots per inch for fonts)
// gets forms grown by the same factor, their captions with them, so that every caption keeps
// fitting its place and the proportions stay as designed.

// How much larger the user's text is than the text the forms were made for; never less than 1,
// so that a smaller text leaves the forms as designed.
double textScale();
// The same for text in `font` on a screen of `dotsPerInch` logical dots per inch.
double textScaleFor(const QFont& font, double dotsPerInch);

// A font size of the designed forms, in pixels, at the user's text size. Rounded down: a caption
// never grows faster than its place.
int scaledPixelSize(int designedPixels);

} // namespace ui
