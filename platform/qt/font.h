#pragma once

#include <QFont>
#include <QString>

namespace velmora {

// The family and size every form asks for.
inline constexpr const char* FormFontFamily = "ＭＳ Ｐゴシック";
inline constexpr int FormFontPixels = 15;

// Where the form family is not installed, makes an installed Japanese proportional gothic stand
// in for it through Qt's font substitution, so Japanese texts never show as boxes. Returns the
// family that stands in, or an empty text when the form family is installed or no Japanese
// family is. Needs the application object.
QString InstallFormFontFallback();

// A font of a family and a height as form files store it: below zero the character height in
// pixels (Qt's pixel size); a positive cell height is taken as the same, and zero is the form size.
QFont ScreenFont(const QString& Family, int Height);

} // namespace velmora
