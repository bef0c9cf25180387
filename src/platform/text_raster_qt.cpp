#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "platform/text_raster.h"

namespace plat {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// Percent of the stand-in face's own width at which Latin texts are drawn (see MakeQFont).
constexpr int LatinStretch = 95;

// The forms ask for "ＭＳ Ｐゴシック", which Linux does not have; every face maps to IPA P Gothic,
// the nearest proportional Japanese gothic, so texts keep the widths the layout was made for.
QFont MakeQFont(const FontSpec& desc, std::string_view text) {
    static bool fontsReady = false;
    if (!fontsReady) {
        fontsReady = true;
        if (!QFontDatabase::families().contains(QStringLiteral("IPAPGothic"))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
        }
        QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                                   {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                    QStringLiteral("Noto Sans CJK JP")});
    }
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setPixelSize(std::max(1, desc.PixelHeight()));
    font.setBold(desc.Bold);
    font.setItalic(desc.Italic);
    // IPA P Gothic's Latin letters and digits are wider than those of the face the layout was
    // made for, so texts placed side by side ran together ("Mission 10" and "Go!", "Final
    // Mission" and its "Go!"); the layout leaves room for about 95 % of their width. Its
    // Japanese glyphs have the designed widths and stay as they are.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        font.setStretch(LatinStretch);
    }
    return font;
}

}  // namespace

// Fonts exist only once a GUI application does.
bool TextRasterReady() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void RasterizeText(const FontSpec& desc, std::string_view text, TextMask& run) {
    const QFont font = MakeQFont(desc, text);
    const QFontMetrics metrics(font);
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    run.advance = text.empty() ? 0 : metrics.horizontalAdvance(s);
    run.lineHeight = metrics.height();
    run.maskX = run.maskY = run.maskW = run.maskH = 0;
    run.mask.clear();
    if (text.empty()) {
        return;
    }
    // Generous margins: italic and bold glyphs may overhang the cell on any side.
    const int pad = std::max(4, run.lineHeight);
    QImage canvas(run.advance + 2 * pad, run.lineHeight + 2 * pad,
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(pad, pad + metrics.ascent()), s);
    }
    // Coverage only: the crop is the browser build's too.
    std::vector<uint8_t> coverage(static_cast<size_t>(canvas.width()) * canvas.height());
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            coverage[static_cast<size_t>(y) * canvas.width() + x] =
                static_cast<uint8_t>(qAlpha(line[x]));
        }
    }
    CropCoverage(coverage, canvas.width(), canvas.height(), pad, run);
}

}  // namespace plat
