#include "ui/app_icon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>

namespace koriban::ui {
namespace {

// Each size decodes from the program itself: the chip's dark body fills the
// middle, and the corners are clear.
TEST(AppIconTest, EverySizeIsBuiltInAndDecodes) {
  const QIcon icon = AppIcon();
  const QList<QSize> sizes = {{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
  EXPECT_EQ(icon.availableSizes(), sizes);
  for (const QSize& size : sizes) {
    SCOPED_TRACE(size.width());
    const QImage image = icon.pixmap(size).toImage();
    ASSERT_EQ(image.size(), size);
    EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  }
}

}  // namespace
}  // namespace koriban::ui
