/*
 * Turns layout units into device pixels, each axis by its own logical resolution, and picks a font
 * at a fixed size. Both ToPixels overloads go through UnitsToPixels, so they round alike.
 */
#include "ui/layout_units.h"

#include <QFontDatabase>
#include <QPaintDevice>
#include <cmath>

namespace koriban::ui {

int UnitsToPixels(int units, int dpi) {
  // The double keeps units * dpi from overflowing an int. 100 units at 96 dpi give 6.67, so 7.
  return static_cast<int>(std::lround(static_cast<double>(units) * dpi / kUnitsPerInch));
}

QRect ToPixels(const UnitRect& rect, const QPaintDevice& device) {
  const int dpi_x = device.logicalDpiX();
  const int dpi_y = device.logicalDpiY();
  // Position and size round separately, so a right edge can differ by a pixel from left + width
  // rounded once.
  return QRect(UnitsToPixels(rect.left, dpi_x), UnitsToPixels(rect.top, dpi_y),
               UnitsToPixels(rect.width, dpi_x), UnitsToPixels(rect.height, dpi_y));
}

QSize ToPixels(int width_units, int height_units, const QPaintDevice& device) {
  return QSize(UnitsToPixels(width_units, device.logicalDpiX()),
               UnitsToPixels(height_units, device.logicalDpiY()));
}

QFont LayoutFont(const QString& family, double point_size) {
  QFont font;
  if (QFontDatabase::hasFamily(family)) {
    font.setFamily(family);
  } else {
    // The bitmap faces the layout was drawn for are rare off Windows; keep the
    // size and take the desktop's sans-serif face.
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPointSizeF(point_size);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

}  // namespace koriban::ui
