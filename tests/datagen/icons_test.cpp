// The program icon: one picture per hicolor size, round with transparent corners, the same bytes
// on every build.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "datagen/datagen.h"

namespace {

TEST(Icons, EverySizeIsWrittenTheSameTwice) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(datagen::WriteIcons(first.path().toStdString()));
    ASSERT_TRUE(datagen::WriteIcons(second.path().toStdString()));
    for (const int size : datagen::kIconSizes) {
        const QString name = QString("%1x%1/apps/%2.png").arg(size).arg(datagen::kIconName);
        SCOPED_TRACE(name.toStdString());
        QFile a(QDir(first.path()).filePath(name));
        QFile b(QDir(second.path()).filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        EXPECT_TRUE(bytes == b.readAll());
        const QImage icon = QImage::fromData(bytes, "PNG");
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
    }
}

TEST(Icons, ARoundBadgeWithTheFighterInIt) {
    for (const int size : {16, 48, 256}) {
        SCOPED_TRACE(size);
        const QImage icon = datagen::DrawIcon(size);
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)}) {
            EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << "corners stay see-through";
        }
        // The hull crosses the middle: far lighter than the dark sky around it.
        const QRgb middle = icon.pixel(size / 2, size / 2);
        EXPECT_EQ(qAlpha(middle), 255);
        EXPECT_GT(qGray(middle), 110);
    }
}

}  // namespace
