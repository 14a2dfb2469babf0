#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPaintDevice;

namespace koriban::ui {

// Positions and sizes of the windows are kept in layout units of 1/1440 inch
// (a twentieth of a point): 15 units make a pixel at 96 dots per inch, and the
// screen's own resolution scales them.
inline constexpr int kUnitsPerInch = 1440;

struct UnitRect {
  int left;
  int top;
  int width;
  int height;
};

// units * dpi / 1440, to the nearest pixel.
int UnitsToPixels(int units, int dpi);
// Horizontal values scale with the device's horizontal resolution, vertical
// ones with its vertical resolution.
QRect ToPixels(const UnitRect& rect, const QPaintDevice& device);
QSize ToPixels(int width_units, int height_units, const QPaintDevice& device);

// family at point_size when the machine has it, else the system's sans-serif
// face at the same size.
QFont LayoutFont(const QString& family, double point_size);

}  // namespace koriban::ui
