// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/drawing/GraphDrawing.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace brekka {

namespace {

// The layout's font sizes are points on a 96-dpi picture; on a device of another
// resolution (SVG, PDF) the size is converted so that texts keep their place in the
// layout. The pixel-exact picture is drawn without smoothing, every other one with.
QFont ArialFont(const QPainter& painter, int pointSize) {
    QFont font(QStringLiteral("Arial"));
    const int dpi = painter.device()->logicalDpiY();
    // A device reporting no resolution is treated as 96 dpi. Example: on a 72-dpi device, 12 pt
    // becomes 12 * 96 / 72 = 16 pt, which is 16 device units there, as 12 pt is at 96 dpi.
    if (dpi == 96 || dpi <= 0) {
        font.setPointSize(pointSize);
    } else {
        font.setPointSizeF(pointSize * 96.0 / dpi);
    }
    // Antialiasing follows the painter's TextAntialiasing hint, so Smooth must be called before
    // fonts are made.
    const bool smooth = painter.testRenderHint(QPainter::TextAntialiasing);
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(
        (smooth ? QFont::PreferAntialias : QFont::NoAntialias) | QFont::PreferMatch));
    font.setHintingPreference(smooth ? QFont::PreferNoHinting : QFont::PreferFullHinting);
    return font;
}

QFontMetrics Metrics(const QPainter& painter) {
    // Measured on the painter's device, so widths use the same resolution as the size ArialFont
    // set for it.
    return QFontMetrics(painter.font(), painter.device());
}

// Text with its top left corner at (x, y) on an opaque background.
void OpaqueText(QPainter& painter, int x, int y, const QString& text, const QColor& font,
                const QColor& background) {
    const QFontMetrics metrics = Metrics(painter);
    // The box is exactly the text's advance by one line height. TextDontClip lets glyphs that
    // overhang their advance show outside it.
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    painter.fillRect(box, background);
    painter.setPen(font);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

QPoint Pixel(const GraphState& s, const GraphPoint& p) {
    // Plot coordinates become pixels through PixelX and PixelY of the graph state.
    return {PixelX(s, p.x), PixelY(s, p.y)};
}

QPen MakePen(const PlanPen& pen) {
    QPen result(InkColour(pen.ink));
    result.setWidth(pen.width);
    result.setStyle(pen.dashed ? Qt::DashLine : Qt::SolidLine);
    // Flat caps end lines at their end points instead of extending them by half the pen width.
    result.setCapStyle(Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    return result;
}

QImage NewPicture(const QSize& pixels = QSize(kGraphWidth, kGraphHeight)) {
    QImage image(pixels, QImage::Format_RGB32);
    // 96 dots per inch, so that font sizes in points give the usual pixel sizes.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

void Smooth(QPainter& painter, bool smooth) {
    // Shape and text smoothing are always switched together, so ArialFont's choice matches the
    // lines around the text.
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
}

// A text line cut with "…" where it would run into the caption beside it.
QString CutBeforeCaption(const QPainter& painter, const GraphPlan& plan, int left, int top,
                         const QString& text) {
    const QFontMetrics metrics = Metrics(painter);
    // NextCaptionLeft gives the left edge of a caption on this text's line, if there is one;
    // without one, the text stays whole.
    const std::optional<int> caption = NextCaptionLeft(plan, left, top, metrics.height());
    if (!caption) {
        return text;
    }
    // A blank's width between the cut text and the caption.
    const int room = *caption - left - metrics.horizontalAdvance(QLatin1Char(' '));
    // Example: a caption at x 300, text at 45 and a 3-pixel blank give room 252; wider text is
    // elided to 252 pixels. The max with 0 covers a caption that starts before left plus a blank.
    if (metrics.horizontalAdvance(text) <= room) {
        return text;
    }
    return metrics.elidedText(text, Qt::ElideRight, std::max(room, 0));
}

int DotsPerMeter(int dpi) {
    // Example: 96 dpi gives 96 / 0.0254, rounded to 3780.
    return static_cast<int>(std::lround(dpi / 0.0254));
}

QString WriteFailure(const QString& fileName, const QString& reason) {
    return QStringLiteral("The graph could not be written to \"%1\": %2").arg(fileName, reason);
}

// Little-endian, low byte first: 54 in 4 bytes becomes 0x36, 0, 0, 0.
void PutLe(std::vector<char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

QColor InkColour(Ink ink) {
    switch (ink) {
    case Ink::Black:
        return QColor(0, 0, 0);
    case Ink::White:
        return QColor(255, 255, 255);
    case Ink::Silver:
        return QColor(192, 192, 192);
    case Ink::Yellow:
        return QColor(255, 255, 0);
    case Ink::Aqua:
        return QColor(0, 255, 255);
    case Ink::Magenta:
        return QColor(255, 0, 255);
    case Ink::DarkBlue:
        return QColor(0, 0, 139);
    case Ink::MoneyGreen:
        return QColor(192, 220, 192);
    }
    // Values outside the listed inks draw black.
    return QColor(0, 0, 0);
}

void DrawFrame(QPainter& painter, const GraphPlan& plan) {
    const GraphState& s = plan.state;
    // Colour mode draws white ink on a dark blue plot; otherwise black ink goes on a white plot.
    const bool colour = plan.choice.ColourMode;
    const QColor silver = InkColour(Ink::Silver);
    const QColor plot = InkColour(colour ? Ink::DarkBlue : Ink::White);
    const QColor ink = InkColour(colour ? Ink::White : Ink::Black);
    const QColor black = InkColour(Ink::Black);

    // The whole picture starts silver. Everything later is painted over it, so the order of the
    // steps below decides what stays visible.
    painter.fillRect(0, 0, kGraphWidth, kGraphHeight, silver);
    painter.setFont(ArialFont(painter, 12));
    OpaqueText(painter, 45, 4,
               CutBeforeCaption(painter, plan, 45, 4, QString::fromStdString(plan.data.Title1)),
               black, silver);
    painter.setFont(ArialFont(painter, 10));
    OpaqueText(painter, 20, 449, QString::fromStdString(plan.CaptionLine), black, silver);

    // The plot area is filled before the second title, the axes and the labels, which all carry
    // the plot colour as their background.
    painter.fillRect(QRect(QPoint(20, plan.PlotTop), QPoint(604, 444)), plot);
    OpaqueText(painter, 45, 22,
               CutBeforeCaption(painter, plan, 45, 22, QString::fromStdString(plan.data.Title2)),
               ink, plot);

    painter.setPen(QPen(ink, 1));
    // The Y axis runs at x 70 from 400 up to 80, and the X axis at y 400 from 70 to 570.
    painter.drawLine(70, 400, 70, 80);
    painter.drawLine(70, 400, 570, 400);
    // A long axis title ends at the right edge of the plot area instead of beyond.
    const QFontMetrics normal = Metrics(painter);
    const QString xLabel =
        normal.elidedText(QString::fromStdString(s.XLabel), Qt::ElideRight, 604 - 20);
    // The label is right-aligned against 604 but kept between 20 and 515. Example: a 60-pixel
    // label would start at 544 and is moved to 515; a label of the full 584 pixels starts at 20.
    const int xLeft = std::max(20, std::min(515, 604 - normal.horizontalAdvance(xLabel)));
    OpaqueText(painter, xLeft, 425, xLabel, ink, plot);
    OpaqueText(painter, 70, 50,
               CutBeforeCaption(painter, plan, 70, 50, QString::fromStdString(s.YLabel)), ink,
               plot);

    // The small metrics must be taken after the 8-point font is set.
    painter.setFont(ArialFont(painter, 8));
    const QFontMetrics small = Metrics(painter);
    for (const Tick& tick : plan.YTicks) {
        painter.setPen(QPen(ink, 1));
        painter.drawLine(70, tick.pixel, 66, tick.pixel);
        const QString label = QString::fromStdString(tick.label);
        const int width = small.horizontalAdvance(label);
        // The label is centred vertically on the tick.
        const int top = tick.pixel - qRound(small.height() * 0.5);
        // The label ends at x 64, two pixels left of the tick's outer end at 66.
        OpaqueText(painter, 64 - width, top, label, ink, plot);
    }
    for (size_t a = 0; a < plan.XTicks.size(); ++a) {
        const Tick& tick = plan.XTicks[a];
        painter.setPen(QPen(ink, 1));
        painter.drawLine(tick.pixel, 400, tick.pixel, 404);
        // The label starts 8 pixels left of the tick, 8 pixels below the tick's lower end.
        OpaqueText(painter, tick.pixel - 8, 412, QString::fromStdString(tick.label), ink, plot);
    }
    // Text items drawn after the frame use whatever font is left on the painter, here 10 point.
    painter.setFont(ArialFont(painter, 10));
}

void DrawPlannedItems(QPainter& painter, const GraphPlan& plan) {
    const GraphState& s = plan.state;
    // The frame comes first, then the items in plan order, so later items cover earlier ones.
    DrawFrame(painter, plan);
    for (const PlanItem& item : plan.Items) {
        switch (item.kind) {
        case PlanItem::Kind::Circles:
            painter.setPen(MakePen(item.pen));
            painter.setBrush(InkColour(item.brush));
            for (const GraphPoint& p : item.points) {
                const QPoint c = Pixel(s, p);
                // A 4-by-4 box centred on the datum's pixel.
                painter.drawEllipse(QRect(c.x() - 2, c.y() - 2, 4, 4));
            }
            // The brush is cleared so the fill does not carry over to later drawing.
            painter.setBrush(Qt::NoBrush);
            break;
        case PlanItem::Kind::Polyline: {
            std::vector<QPoint> points;
            for (const GraphPoint& p : item.points) {
                points.push_back(Pixel(s, p));
            }
            // The last point is pulled up to the X axis at y 400 when it would fall below it.
            if (item.clampLastToAxis && !points.empty() && points.back().y() > 400) {
                points.back().setY(400);
            }
            painter.setPen(MakePen(item.pen));
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
            break;
        }
        case PlanItem::Kind::Text:
            OpaqueText(painter, item.x, item.y, QString::fromStdString(item.text),
                       InkColour(item.font), InkColour(item.brush));
            break;
        }
    }
}

QImage DrawGraph(const GraphPlan& plan) {
    QImage image = NewPicture();
    QPainter painter(&image);
    // This picture is drawn at exactly the layout's size without smoothing, so every pixel follows
    // the layout's integer coordinates.
    Smooth(painter, false);
    DrawPlannedItems(painter, plan);
    painter.end();
    return image;
}

QImage DrawGraphAtSize(const GraphPlan& plan, const QSize& pixels) {
    // The layout's own size gives the same pixels as DrawGraph.
    if (pixels == QSize(kGraphWidth, kGraphHeight)) {
        return DrawGraph(plan);
    }
    QImage image = NewPicture(pixels);
    // The picture is pre-filled silver, so the margins left by fitting the layout's shape show
    // silver instead of white.
    image.fill(InkColour(Ink::Silver));
    // The smaller ratio fits the whole layout; the other dimension gets equal margins from the
    // translation below.
    const double scale = std::min(static_cast<double>(pixels.width()) / kGraphWidth,
                                  static_cast<double>(pixels.height()) / kGraphHeight);
    QPainter painter(&image);
    Smooth(painter, true);
    painter.translate((pixels.width() - kGraphWidth * scale) / 2,
                      (pixels.height() - kGraphHeight * scale) / 2);
    painter.scale(scale, scale);
    DrawPlannedItems(painter, plan);
    painter.end();
    return image;
}

QImage DrawGraphForScreen(const GraphPlan& plan, qreal devicePixelRatio) {
    // Ratios of 1 or less, and NaN, give the plain picture.
    if (!(devicePixelRatio > 1.0)) {
        return DrawGraph(plan);
    }
    const QSize pixels(static_cast<int>(std::ceil(kGraphWidth * devicePixelRatio)),
                       static_cast<int>(std::ceil(kGraphHeight * devicePixelRatio)));
    QImage image = NewPicture(pixels);
    // With the ratio set, the painter still works in layout coordinates, while the image holds
    // ceil(size * ratio) pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    Smooth(painter, true);
    DrawPlannedItems(painter, plan);
    painter.end();
    return image;
}

QByteArray GraphSvg(const GraphPlan& plan, int dpi) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(kGraphWidth, kGraphHeight));
    svg.setViewBox(QRect(0, 0, kGraphWidth, kGraphHeight));
    // The resolution is what ArialFont reads as the device's dpi, so it decides the converted font
    // sizes.
    svg.setResolution(dpi);
    svg.setTitle(QString::fromStdString(plan.data.Title1));
    svg.setDescription(QString::fromStdString(plan.CaptionLine));
    QPainter painter(&svg);
    Smooth(painter, true);
    DrawPlannedItems(painter, plan);
    painter.end();
    // The buffer is read after painter.end(), once the generator has written the whole document.
    return buffer.data();
}

QByteArray GraphPdf(const GraphPlan& plan, int dpi) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(dpi);
    // Page size in points is the layout size times 72 / dpi. Example: 96 dpi gives 0.75 pt per
    // layout pixel.
    pdf.setPageSize(QPageSize(QSizeF(kGraphWidth * 72.0 / dpi, kGraphHeight * 72.0 / dpi),
                              QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QString::fromStdString(plan.data.Title1));
    pdf.setCreator(QString::fromStdString(plan.CaptionLine));
    QPainter painter(&pdf);
    Smooth(painter, true);
    // The page holds whole points: the layout is fitted to it.
    painter.scale(static_cast<double>(pdf.width()) / kGraphWidth,
                  static_cast<double>(pdf.height()) / kGraphHeight);
    DrawPlannedItems(painter, plan);
    painter.end();
    return buffer.data();
}

namespace {

QByteArray BitmapBytes(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const uint32_t width = static_cast<uint32_t>(rgb.width());
    const uint32_t height = static_cast<uint32_t>(rgb.height());
    // Each row is rounded up to a multiple of four bytes. Example: width 3 gives 9 bytes, padded
    // to 12.
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = rowBytes * height;
    std::vector<char> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    // The 14-byte file header holds the size, reserved zero and the pixel offset 54. The 40-byte
    // info header follows: width, a positive height that means rows bottom up, 1 plane, 24 bits,
    // no compression, pixel bytes, resolution, and no palette.
    PutLe(out, 54 + pixelBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, width, 4);
    PutLe(out, height, 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, pixelBytes, 4);
    PutLe(out, static_cast<uint32_t>(rgb.dotsPerMeterX()), 4);
    PutLe(out, static_cast<uint32_t>(rgb.dotsPerMeterY()), 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    // Rows bottom up, each pixel blue, green, red, rows padded to four bytes.
    for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        for (uint32_t x = 0; x < width; ++x) {
            // RGB888 stores red, green, blue, so bytes 2, 1 and 0 are written in that order.
            out.push_back(static_cast<char>(line[3 * x + 2]));
            out.push_back(static_cast<char>(line[3 * x + 1]));
            out.push_back(static_cast<char>(line[3 * x]));
        }
        for (uint32_t pad = width * 3; pad < rowBytes; ++pad) {
            out.push_back(0);
        }
    }
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

QByteArray PngBytes(const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Qt's image writer encodes the PNG into memory; the file itself is written by WriteWholeFile.
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

bool WriteWholeFile(const QByteArray& bytes, const QString& fileName, QString* error) {
    std::error_code failure;
    // A path that does not exist yet has no link or special type, so it passes both checks.
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(fileName.toStdString(), failure);
    QString refusal;
    if (std::filesystem::is_symlink(status)) {
        refusal = QStringLiteral("\"%1\" is a symbolic link; choose the file itself");
    } else if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        refusal = QStringLiteral("\"%1\" is not a regular file");
    }
    if (!refusal.isEmpty()) {
        // A null `error` means the caller wants only the boolean result.
        if (error) {
            *error = QStringLiteral("The graph was not written: ") + refusal.arg(fileName);
        }
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, after every
    // byte has been written; otherwise the old file stays as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) {
            *error = WriteFailure(fileName, file.errorString());
        }
        return false;
    }
    return true;
}

bool SaveGraphBitmap(const QImage& image, const QString& fileName, QString* error) {
    return WriteWholeFile(BitmapBytes(image), fileName, error);
}

bool SaveGraphPng(const QImage& image, const QString& fileName, QString* error) {
    return WriteWholeFile(PngBytes(image), fileName, error);
}

bool WriteGraphFile(const GraphPlan& plan, const QString& fileName, const GraphOutput& output,
                    QString* error) {
    switch (output.format) {
    case GraphFileFormat::Bmp:
    case GraphFileFormat::Png: {
        // Raster formats are drawn at the requested pixel size; vector formats use the layout size
        // with `dpi`.
        QImage image = DrawGraphAtSize(plan, QSize(output.width, output.height));
        // A null image means the picture could not be allocated at that size.
        if (image.isNull()) {
            if (error) {
                *error = WriteFailure(fileName, QStringLiteral("not enough memory"));
            }
            return false;
        }
        // Set after drawing, the resolution changes only the file's metadata, not how large the
        // texts were drawn.
        image.setDotsPerMeterX(DotsPerMeter(output.dpi));
        image.setDotsPerMeterY(DotsPerMeter(output.dpi));
        return output.format == GraphFileFormat::Bmp ? SaveGraphBitmap(image, fileName, error)
                                                     : SaveGraphPng(image, fileName, error);
    }
    case GraphFileFormat::Svg:
        return WriteWholeFile(GraphSvg(plan, output.dpi), fileName, error);
    case GraphFileFormat::Pdf:
        return WriteWholeFile(GraphPdf(plan, output.dpi), fileName, error);
    }
    // Format values outside the cases above return false without setting an error message.
    return false;
}

QImage LoadGraphPicture(const QString& fileName, QString* error) {
    QImageReader reader(fileName);
    // The format is recognised from the file's content, so a wrong file suffix does not prevent
    // reading.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull() && error) {
        *error = QStringLiteral("The file \"%1\" could not be read as a picture: %2")
                     .arg(fileName, reader.errorString());
    }
    return image;
}

} // namespace brekka
