// The Data folder is rebuilt on every build; two runs must give byte-identical files, or every
// build would show changed data and the shipped files could not be checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "datagen/datagen.h"

namespace {

QStringList DataFiles(const QString& path) {
    QStringList names = QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return names;
}

TEST(DataDeterminism, TwoRunsWriteIdenticalFiles) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(second.isValid());
    ASSERT_TRUE(datagen::WriteAll(first.path().toStdString()));
    ASSERT_TRUE(datagen::WriteAll(second.path().toStdString()));

    const QStringList names = DataFiles(first.path());
    ASSERT_EQ(names, DataFiles(second.path()));
    for (const char* expected :
         {"kotomiOP.bmp", "snd7.wav", "snd8.wav", "snd9.wav", "snd10.wav", "snd11.wav"}) {
        EXPECT_TRUE(names.contains(expected)) << expected;
    }
    for (const QString& name : names) {
        QFile a(first.filePath(name));
        QFile b(second.filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytesA = a.readAll();
        EXPECT_FALSE(bytesA.isEmpty()) << name.toStdString();
        EXPECT_TRUE(bytesA == b.readAll()) << name.toStdString() << " differs between runs";
    }
}

}  // namespace
