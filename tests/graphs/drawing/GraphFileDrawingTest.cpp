// SPDX-License-Identifier: GPL-3.0-or-later
// The graph at other sizes and densities and as SVG and PDF documents; titles
// that stop before a caption; files written whole and never through a link.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <filesystem>

#include "data/GraphReader.h"
#include "graphs/drawing/GraphDrawing.h"

using namespace brekka;

namespace {

GraphPlan Plan(const char* fixture, GraphChoice choice = {}, AxisTitles titles = {}) {
    const std::string path = (std::filesystem::path(BREKKA_EXAMPLES_DIR).parent_path() / "tests" /
                              "data" / "fixtures" / fixture)
                                 .string();
    GraphData data;
    GraphState state;
    ReadOutputForGraph(path, data, state);
    GraphPlanResult result = PlanGraph(state, data, choice, titles);
    if (!result.plan) {
        qFatal("no plan: %s", result.message.c_str());
    }
    return *result.plan;
}

int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += image.pixelColor(x, y) == colour;
        }
    }
    return n;
}

const QColor kWhite(255, 255, 255);
const QColor kSilver(192, 192, 192);
const QColor kDarkBlue(0, 0, 139);

} // namespace

class GraphFileDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void secondTitleStopsBeforeTheCaptionItWouldRunUnder() {
        // The shipped two-variable data: its second title is longer than the room
        // left of "Type 1, no breakpoint found" at (400, 35).
        const GraphPlan plan =
            Plan("two-yx-1-3.out", GraphChoice{KindOfGraph::YX, true, true, true});
        QVERIFY(plan.data.Title2.size() > 70);
        const QImage image = DrawGraph(plan);
        // No white title ink above the caption, nor in the blank before it.
        QCOMPARE(CountColour(image, QRect(QPoint(396, 22), QPoint(604, 34)), kWhite), 0);
        // The title is there up to its cut.
        QVERIFY(CountColour(image, QRect(QPoint(45, 22), QPoint(395, 37)), kWhite) > 200);
        // A report's titles stay whole: only the drawing cuts them.
        QVERIFY(plan.data.Title2.find("soil salinity ECe (dS/m)") != std::string::npos);
    }

    void titlesThatFitAreNotCut() {
        // Without captions beside it, the first title runs to its end.
        GraphPlan plan = Plan("one-type1.out");
        plan.data.Title2 = "Short";
        const QImage image = DrawGraph(plan);
        QVERIFY(CountColour(image, QRect(QPoint(45, 22), QPoint(100, 37)), kWhite) > 20);
        QCOMPARE(CountColour(image, QRect(QPoint(101, 22), QPoint(395, 34)), kWhite), 0);
    }

    void longAxisTitleEndsInsideThePlotArea() {
        const GraphPlan plan = Plan("one-type4.out", GraphChoice{},
                                    AxisTitles{"Mean depth of the water table (cm)", ""});
        const QImage image = DrawGraph(plan);
        // Its white ink is in the label's row left of 515 and never on the grey.
        QVERIFY(CountColour(image, QRect(QPoint(300, 425), QPoint(514, 440)), kWhite) > 50);
        QCOMPARE(CountColour(image, QRect(QPoint(605, 420), QPoint(622, 444)), kWhite), 0);
    }

    void largerPicturesScaleTheWholeLayout() {
        const GraphPlan plan = Plan("one-type4.out");
        const QImage twice = DrawGraphAtSize(plan, QSize(1246, 930));
        QCOMPARE(twice.size(), QSize(1246, 930));
        // Points of the layout at twice their coordinates: border, plot area,
        // the vertical axis at x = 70.
        QCOMPARE(twice.pixelColor(20, 20), kSilver);
        QCOMPARE(twice.pixelColor(2 * 300, 2 * 300 + 1), kDarkBlue);
        QCOMPARE(twice.pixelColor(2 * 605 + 4, 2 * 300), kSilver);
        QCOMPARE(twice.pixelColor(2 * 70, 2 * 250), kWhite);
        // Other proportions: the drawing is centred, the rest grey. 1246 x 1130
        // leaves (1130 - 930) / 2 = 100 rows above and below.
        const QImage tall = DrawGraphAtSize(plan, QSize(1246, 1130));
        QCOMPARE(CountColour(tall, QRect(0, 0, 1246, 100), kSilver), 1246 * 100);
        QCOMPARE(tall.pixelColor(2 * 300, 100 + 2 * 300 + 1), kDarkBlue);
        // The layout's own size is the pixel-exact drawing.
        QCOMPARE(DrawGraphAtSize(plan, QSize(623, 465)), DrawGraph(plan));
    }

    void screensOfHigherDensityGetTheirOwnPixels() {
        const GraphPlan plan = Plan("one-type2.out");
        QCOMPARE(DrawGraphForScreen(plan, 1.0), DrawGraph(plan));
        const QImage sharp = DrawGraphForScreen(plan, 2.0);
        QCOMPARE(sharp.size(), QSize(1246, 930));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        // Logical size as the layout.
        QCOMPARE(sharp.deviceIndependentSize().toSize(), QSize(623, 465));
        // The one-pixel axis along x = 70 covers 69.5 .. 70.5 of the layout, so
        // screen columns 139 and 140 whole, and nothing blurred beside them.
        QCOMPARE(sharp.pixelColor(138, 500), kDarkBlue);
        QCOMPARE(sharp.pixelColor(139, 500), kWhite);
        QCOMPARE(sharp.pixelColor(140, 500), kWhite);
        QCOMPARE(sharp.pixelColor(141, 500), kDarkBlue);
        const QImage odd = DrawGraphForScreen(plan, 1.5);
        QCOMPARE(odd.size(), QSize(935, 698));
    }

    void svgIsXmlWithTextsAndVectorLines() {
        const GraphPlan plan = Plan("one-type4.out");
        const QByteArray svg = GraphSvg(plan, 96);
        QXmlStreamReader xml(svg);
        QStringList texts;
        int lines = 0;
        int circles = 0;
        QString width;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            const QString name = xml.name().toString();
            if (name == QLatin1String("svg")) {
                width = xml.attributes().value(QLatin1String("width")).toString();
            } else if (name == QLatin1String("text")) {
                texts << xml.readElementText().trimmed();
            } else if (name == QLatin1String("polyline") || name == QLatin1String("path")) {
                ++lines;
            } else if (name == QLatin1String("circle") || name == QLatin1String("ellipse")) {
                ++circles;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // 623 pixels at 96 per inch: 623 / 96 * 25.4 = 164.835 mm.
        QCOMPARE(width, QStringLiteral("164.835mm"));
        QVERIFY(texts.contains(QStringLiteral("Relation of Type 4")));
        QVERIFY(texts.contains(QStringLiteral("X-Data")));
        QVERIFY(texts.contains(QStringLiteral("90% confidence block")));
        QVERIFY(texts.contains(QString::fromStdString(plan.CaptionLine)));
        // Axes, ticks, function, two belts and the block's edges.
        QVERIFY(lines >= 20);
        QCOMPARE(circles, plan.data.NrOfData);
    }

    void pdfIsOnePageWithItsTextsAsText() {
        const QByteArray pdf = GraphPdf(Plan("one-type4.out"), 72);
        QVERIFY(pdf.startsWith("%PDF-"));
        const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        QCOMPARE(QString::fromLatin1(pdf).count(page), 1);
        QVERIFY(pdf.contains("/MediaBox [0 0 623"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) {
            QSKIP("pdftotext (poppler-utils) is not installed");
        }
        QProcess extract;
        extract.start(pdftotext, {QStringLiteral("-"), QStringLiteral("-")});
        extract.write(pdf);
        extract.closeWriteChannel();
        QVERIFY(extract.waitForFinished(30000));
        const QString text = QString::fromUtf8(extract.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Relation of Type 4")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("of break-point is shown")));
    }

    void filesAreWrittenWholeAndNeverThroughALink() {
        QTemporaryDir dir;
        const GraphPlan plan = Plan("one-type0.out");
        const QString kept = dir.filePath(QStringLiteral("kept.png"));
        QFile mine(kept);
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
        mine.close();
        const QString link = dir.filePath(QStringLiteral("link.png"));
        QVERIFY(QFile::link(kept, link));
        QString error;
        GraphOutput png;
        png.format = GraphFileFormat::Png;
        QVERIFY(!WriteGraphFile(plan, link, png, &error));
        QVERIFY2(error.contains(link) && error.contains(QStringLiteral("symbolic link")),
                 qPrintable(error));
        QFile back(kept);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("mine"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
        error.clear();
        GraphOutput pdf;
        pdf.format = GraphFileFormat::Pdf;
        QVERIFY(!WriteGraphFile(plan, dir.filePath(QStringLiteral("folder.pdf")), pdf, &error));
        QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
        // A bitmap of the default size is the pixel-exact drawing, byte for byte.
        const QString viaOutput = dir.filePath(QStringLiteral("a.bmp"));
        const QString direct = dir.filePath(QStringLiteral("b.bmp"));
        QVERIFY(WriteGraphFile(plan, viaOutput, GraphOutput{}, &error));
        QVERIFY(SaveGraphBitmap(DrawGraph(plan), direct, &error));
        QFile a(viaOutput), b(direct);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
        // No temporary file is left beside them.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4);
    }
};

QTEST_MAIN(GraphFileDrawingTest)
#include "GraphFileDrawingTest.moc"
