// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics page driven through its buttons, on reports a calculation writes:
// the graph after "See graph", the toggles, the choice of a two-variable graph,
// the bitmap files, opened pictures and "Make graph".
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/FileContents.h"
#include "ui/WindowFixture.h"

using brekka::testing::ExamplePath;
using brekka::testing::ReadWhole;
using brekka::testing::TempDir;
using brekka::testing::Window;
namespace fs = std::filesystem;

namespace {

// The one-variable example gives a single relation in its report summary. The two-variable one
// gives two, Y-X and then the residuals on Z.
constexpr const char* kOneVariable = "yield-watertable.inp";
constexpr const char* kTwoVariables = "yield-watertable-salinity.inp";

// The example with its X and Z columns exchanged, so that the report follows the
// other sequence.
void WriteSwapped(const fs::path& path) {
    // Copies the two-variable example line by line. After the eleventh line, only lines of exactly
    // four fields get their third and fourth fields exchanged, so "3 4.1 60 2.5" becomes "3 4.1
    // 2.5 60". Other lines are copied unchanged.
    std::istringstream in(ReadWhole(ExamplePath(kTwoVariables)));
    std::ofstream out(path, std::ios::binary);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Strips the CR left by getline on CRLF input. Without this, the last field would carry
        // it, and the output would end lines with CR CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream fields(line);
        std::string serial, y, x, z, extra;
        // ++number runs first on every line because it is the left operand of &&. The failed read
        // of `extra` is what limits the swap to lines with no fifth field.
        if (++number > 11 && (fields >> serial >> y >> x >> z) && !(fields >> extra)) {
            line = serial + " " + y + " " + z + " " + x;
        }
        // Every line is written with CRLF, including those left unchanged.
        out << line << "\r\n";
    }
}

// The function types of the report's summary, read from its text: the first of
// a one-variable report, or the first and second relation's.
std::vector<int> ReportedTypes(const fs::path& report) {
    // `summary` turns on at the first line containing "SUMMARY OF THE" and stays on. From that
    // line on, each line containing "Function type" adds the number after its next colon.
    // std::stoi skips the leading blank and stops at the next non-digit, so " YXr-Z Function type:
    // 1 " gives 1. "Function type" lines before the summary are ignored.
    std::istringstream in(ReadWhole(report));
    std::string line;
    std::vector<int> types;
    bool summary = false;
    while (std::getline(in, line)) {
        summary = summary || line.find("SUMMARY OF THE") != std::string::npos;
        const size_t at = line.find("Function type");
        if (summary && at != std::string::npos) {
            const size_t colon = line.find(':', at);
            types.push_back(std::stoi(line.substr(colon + 1)));
        }
    }
    return types;
}

// Converted to RGB32 so that screen images and images read back from saved files compare pixel for
// pixel whatever format either was stored in.
QImage Shown(QLabel* label) {
    return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// Samples every third pixel in both directions. For a 623 by 465 graph that is 208 columns times
// 155 rows, 32240 samples. The function returns how many distinct colours those samples hold.
int Colours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

// isHidden reflects only whether the widget itself was hidden. A button on a page that is not on
// screen therefore still counts as shown.
bool Shows(QWidget* widget) {
    return !widget->isHidden();
}

// Reads the header of an uncompressed 24-bit bitmap: width, height, bits, size.
struct BitmapHeader {
    std::string magic;
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
    // compression starts at 99, and magic starts empty, so a file too short to hold a header fails
    // every field check instead of passing on zeros.
    uint32_t compression = 99, fileSize = 0;
};

// Reads the little-endian fields of a bitmap header: file size at byte 2, width at 18, height at
// 22, bits per pixel at 28 (two bytes) and compression at 30. Files under 54 bytes give the
// default header.
BitmapHeader ReadHeader(const fs::path& path) {
    const std::string bytes = ReadWhole(path);
    BitmapHeader h;
    if (bytes.size() < 54) {
        return h;
    }
    // Assembles four bytes, highest address first, into one value. Bytes 6F 02 00 00 give 0x26F,
    // which is 623.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return v;
    };
    h.magic = bytes.substr(0, 2);
    h.fileSize = u32(2);
    // Width and height are read as signed, since a bitmap may store a negative height for top-down
    // rows. The test compares the height's absolute value.
    h.width = static_cast<int32_t>(u32(18));
    h.height = static_cast<int32_t>(u32(22));
    h.bits = static_cast<uint16_t>(static_cast<unsigned char>(bytes[28]) |
                                   (static_cast<unsigned char>(bytes[29]) << 8));
    h.compression = u32(30);
    return h;
}

} // namespace

class GraphicsTabTest : public QObject {
    Q_OBJECT

    // Calculates the example in the window under `dir`, leaving the report on the
    // output page.
    fs::path Calculate(Window& w, const TempDir& dir, const fs::path& input) {
        w.form->OpenInputFile(input.string());
        const fs::path saved = dir.File("run.inp");
        w.dialogs.files = {saved.string()};
        w.form->InputSaveActionExecute();
        w.dialogs.Clear();
        return fs::path(saved).replace_extension(".out");
    }
    // A bare name is looked up with ExamplePath. A path, such as the swapped file written into
    // `dir`, is used as it is.
    fs::path Calculate(Window& w, const TempDir& dir, const char* example) {
        return Calculate(w, dir, fs::path(ExamplePath(example)));
    }

    brekka::GraphicsTab* Tab(Window& w) { return w.form->GraphicsTabSheet; }
    QImage Graph(Window& w) { return Shown(Tab(w)->GraphImage); }

    // A drawn graph is visible, is 623 by 465, and holds more than four sampled colours, which
    // rules out a blank or single-fill picture.
    void CheckDrawn(Window& w) {
        QVERIFY(Shows(Tab(w)->GraphImage));
        const QImage image = Graph(w);
        QCOMPARE(image.size(), QSize(623, 465));
        QVERIFY(Colours(image) > 4);
    }

    // Checking a radio button alone draws nothing. The graph appears only when Go is clicked.
    void Go(Window& w, QRadioButton* radio) {
        radio->setChecked(true);
        Tab(w)->GoButton->click();
    }

private slots:
    // Set once for the whole run, before any window is made.
    void initTestCase() { qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toUtf8()); }

    // Before any calculation, every direct child lies inside the tab. The window without its menu
    // bar is at most 568 pixels high, and the choice panel, Select and Save buttons are hidden.
    void tabLayoutFitsTheWindow() {
        Window w;
        brekka::GraphicsTab* g = Tab(w);
        w.form->PageControl1->setCurrentWidget(g);
        for (QWidget* child : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(g->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
        QVERIFY(w.form->height() - w.form->menuBar()->height() <= 567 + 1);
        QCOMPARE(g->GoButton->font().pixelSize(), 13);
        QVERIFY(g->GoButton->font().bold());
        QCOMPARE(w.form->GraphOpenAction->shortcut(), QKeySequence("Ctrl+G"));
        QCOMPARE(w.form->GraphSaveAction->shortcut(), QKeySequence("Ctrl+A"));
        QVERIFY(!Shows(g->ChoicesPanel));
        QVERIFY(!Shows(g->SelectButton));
        QVERIFY(!Shows(g->SaveGraphButton));
    }

    void oneVariableGraphAndToggles() {
        Window w;
        TempDir dir;
        const fs::path report = Calculate(w, dir, kOneVariable);
        // at(0) throws when the summary yields no type, which fails the test there rather than
        // later.
        const int type = ReportedTypes(report).at(0);
        QCOMPARE(type, 4); // the example has a breakpoint and a horizontal end
        w.form->OutputTabSheet->GraphicsButton->click();
        brekka::GraphicsTab* g = Tab(w);
        QCOMPARE(w.form->PageControl1->currentWidget(), g);
        CheckDrawn(w);
        QVERIFY(w.dialogs.messages.empty());
        QVERIFY(Shows(g->ConfButton));
        // The conf. block button belongs to types 2 to 4, and calculated-observed to every type
        // from 2. For type 4 both are shown.
        QCOMPARE(Shows(g->BlockButton), type >= 2 && type <= 4);
        QCOMPARE(Shows(g->CalcObs_Button), type >= 2);
        QVERIFY(Shows(g->SaveGraphButton) && Shows(g->SaveBlWhButton));
        QVERIFY(w.form->GraphSaveAction->isEnabled());
        QVERIFY(!Shows(g->SelectButton) && !Shows(g->ChoicesPanel));
        QVERIFY(Shows(g->BPButton));
        // In the one-variable layout the BP button stands further right than in the two-variable
        // one (128), where Select is also shown.
        QCOMPARE(g->BPButton->x(), 244);
        const QImage first = Graph(w);

        // Each toggle flips its caption and the form's flag and redraws. With both switched back
        // on, the picture equals the first one pixel for pixel.
        g->ConfButton->click();
        QCOMPARE(g->ConfButton->text(), QString("Restore conf. belt"));
        QVERIFY(!w.form->BeltOn);
        const QImage noBelt = Graph(w);
        QVERIFY(noBelt != first);
        g->BlockButton->click();
        QCOMPARE(g->BlockButton->text(), QString("Restore conf. block"));
        QVERIFY(Graph(w) != noBelt);
        g->ConfButton->click();
        g->BlockButton->click();
        QCOMPARE(g->ConfButton->text(), QString("Remove conf. belt"));
        QCOMPARE(g->BlockButton->text(), QString("Remove conf. block"));
        QVERIFY(w.form->BeltOn && w.form->BlockOn);
        QCOMPARE(Graph(w), first);

        // Calculated-observed and back to the same graph with its buttons.
        g->CalcObs_Button->click();
        QCOMPARE(g->CalcObs_Button->text(), QString("See regres. graph"));
        QVERIFY(!Shows(g->ConfButton) && !Shows(g->BlockButton));
        CheckDrawn(w);
        QVERIFY(Graph(w) != first);
        g->CalcObs_Button->click();
        QCOMPARE(g->CalcObs_Button->text(), QString("See calc-obs graph"));
        QVERIFY(Shows(g->ConfButton) && Shows(g->BlockButton) && Shows(g->CalcObs_Button));
        QCOMPARE(Graph(w), first);
        QVERIFY(w.dialogs.messages.empty());

        // The BP button opens the help form, which is hidden again so it does not stay open.
        g->BPButton->click();
        QVERIFY(w.form->HelpForm->isVisible());
        w.form->HelpForm->hide();
    }

    void twoVariableChoices() {
        Window w;
        TempDir dir;
        const fs::path report = Calculate(w, dir, kTwoVariables);
        const std::vector<int> types = ReportedTypes(report);
        QCOMPARE(types.size(), size_t(2));
        // The report lists the Y-X relation first. That order sets the radio captions checked
        // below.
        QVERIFY(ReadWhole(report).find(" Y-X  Function type") != std::string::npos);
        w.form->OutputTabSheet->GraphicsButton->click();
        brekka::GraphicsTab* g = Tab(w);
        QCOMPARE(w.form->PageControl1->currentWidget(), g);
        QVERIFY(Shows(g->ChoicesPanel));
        QVERIFY(!Shows(g->GraphImage) && !Shows(g->ConfButton) && !Shows(g->BlockButton));
        QVERIFY(!Shows(g->CalcObs_Button) && !Shows(g->BPButton));
        QCOMPARE(g->Y_XRadioButton->text(), QString("Y-X function"));
        QCOMPARE(g->YXr_ZRadioButton->text(), QString("Residuals-Z function"));
        QCOMPARE(g->Calc_ObsRadioButton->text(), QString("Calculated-observed"));
        QCOMPARE(g->Y_ZRadioButton->text(), QString("Y-Z data plot"));
        QCOMPARE(g->X_ZRadioButton->text(), QString("X-Z data plot"));

        QList<QImage> graphs;
        const QList<QRadioButton*> radios = {g->Y_XRadioButton, g->YXr_ZRadioButton,
                                             g->Calc_ObsRadioButton, g->Y_ZRadioButton,
                                             g->X_ZRadioButton};
        // Kinds 1 to 5 follow the radio list. GraphKind's number must equal the loop index, so the
        // radio order matches the kinds' numbering. From the second kind on, Select reopens the
        // panel, hiding the graph and Save button and disabling the save action. Only kinds 1 and
        // 2 carry a function type. The data plots and calculated-observed are treated as type 1,
        // so they show neither block nor calc-obs. Each graph must differ from every earlier one.
        for (int kind = 1; kind <= 5; ++kind) {
            if (kind > 1) {
                g->SelectButton->click();
                QVERIFY(Shows(g->ChoicesPanel));
                QVERIFY(!Shows(g->GraphImage) && !Shows(g->SaveGraphButton));
                QVERIFY(!Shows(g->SelectButton) && !w.form->GraphSaveAction->isEnabled());
            }
            Go(w, radios[kind - 1]);
            QCOMPARE(brekka::Number(w.form->GraphKind), kind);
            CheckDrawn(w);
            QVERIFY(!Shows(g->ChoicesPanel));
            QVERIFY(Shows(g->SelectButton) && Shows(g->SaveGraphButton));
            QCOMPARE(g->BPButton->x(), 128);
            const int type = kind <= 2 ? types[kind - 1] : 1;
            QCOMPARE(Shows(g->ConfButton), kind <= 2);
            QCOMPARE(Shows(g->BlockButton), type >= 2 && type <= 4);
            QCOMPARE(Shows(g->CalcObs_Button), type >= 2);
            for (const QImage& earlier : graphs) {
                QVERIFY(earlier != Graph(w));
            }
            graphs.append(Graph(w));
        }
        QVERIFY(w.dialogs.messages.empty());

        // The residual graph has the breakpoint: to calc-obs and back to it.
        QVERIFY(types[1] >= 2);
        g->SelectButton->click();
        Go(w, g->YXr_ZRadioButton);
        g->CalcObs_Button->click();
        QCOMPARE(Graph(w), graphs[2]);
        g->CalcObs_Button->click();
        QCOMPARE(Graph(w), graphs[1]);
        QCOMPARE(w.form->GraphKind, brekka::KindOfGraph::ResidualsZ);
        QVERIFY(Shows(g->BlockButton) && Shows(g->ConfButton));

        // Without belt, then "Go": the belt is back.
        g->ConfButton->click();
        g->BlockButton->click();
        QVERIFY(Graph(w) != graphs[1]);
        g->SelectButton->click();
        Go(w, g->YXr_ZRadioButton);
        QCOMPARE(g->ConfButton->text(), QString("Remove conf. belt"));
        QCOMPARE(g->BlockButton->text(), QString("Remove conf. block"));
        QVERIFY(w.form->BeltOn && w.form->BlockOn);
        QCOMPARE(Graph(w), graphs[1]);

        // None chosen.
        g->SelectButton->click();
        for (QRadioButton* radio : radios) {
            radio->setAutoExclusive(false);
            radio->setChecked(false);
        }
        g->GoButton->click();
        QCOMPARE(w.dialogs.messages,
                 std::vector<std::string>{" The desired type of graph could not be assessed"});
        QVERIFY(Shows(g->ChoicesPanel));
    }

    // With X and Z exchanged in the data, the report lists Y-Z first, and the captions name Z
    // where they named X and X where they named Z.
    void twoVariableOtherSequence() {
        Window w;
        TempDir dir;
        const fs::path input = dir.File("swapped.inp");
        WriteSwapped(input);
        const fs::path report = Calculate(w, dir, input);
        QVERIFY(ReadWhole(report).find(" Y-Z  Function type") != std::string::npos);
        const std::vector<int> types = ReportedTypes(report);
        w.form->OutputTabSheet->GraphicsButton->click();
        brekka::GraphicsTab* g = Tab(w);
        QCOMPARE(g->Y_XRadioButton->text(), QString("Y-Z function"));
        QCOMPARE(g->YXr_ZRadioButton->text(), QString("Residuals-X function"));
        QCOMPARE(g->Y_ZRadioButton->text(), QString("Y-X data plot"));
        QCOMPARE(g->X_ZRadioButton->text(), QString("Z-X data plot"));
        // The residuals on X have the breakpoint: calc-obs and back redraw them.
        QVERIFY(types.at(1) >= 2);
        // Calc-obs clicked twice must redraw the residuals on X exactly, not the first relation's
        // graph.
        Go(w, g->YXr_ZRadioButton);
        const QImage residuals = Graph(w);
        g->CalcObs_Button->click();
        g->CalcObs_Button->click();
        QCOMPARE(Graph(w), residuals);
        // The first relation's graph, for comparison, is another picture.
        g->SelectButton->click();
        Go(w, g->Y_XRadioButton);
        QVERIFY(Graph(w) != residuals);
        QVERIFY(w.dialogs.messages.empty());
    }

    // The confirming message carries two spaces before the path. The saved folder is remembered in
    // GraphSaveDialog.
    void savingBitmaps() {
        Window w;
        TempDir dir;
        Calculate(w, dir, kOneVariable);
        w.form->OutputTabSheet->GraphicsButton->click();
        brekka::GraphicsTab* g = Tab(w);
        const QImage colour = Graph(w);

        const fs::path bmp = dir.File("colour.bmp");
        w.dialogs.files = {bmp.string()};
        g->SaveGraphButton->click();
        QCOMPARE(w.dialogs.messages,
                 std::vector<std::string>{"The graph was saved in  " + bmp.string()});
        const BitmapHeader h = ReadHeader(bmp);
        QCOMPARE(h.magic, std::string("BM"));
        QCOMPARE(h.width, 623);
        QCOMPARE(std::abs(h.height), 465);
        QCOMPARE(int(h.bits), 24);
        QCOMPARE(h.compression, 0u);
        // Rows of 623 * 3 bytes padded to 1872, after a 54-byte header.
        QCOMPARE(h.fileSize, 54u + 1872u * 465u);
        QCOMPARE(fs::file_size(bmp), uintmax_t(54 + 1872 * 465));
        QCOMPARE(QImage(QString::fromStdString(bmp.string())).convertToFormat(QImage::Format_RGB32),
                 colour);
        QCOMPARE(w.form->GraphSaveDialog.Folder, dir.Path().string());

        // An existing file, answered No: nothing written, nothing said.
        const fs::path existing = dir.File("existing.bmp");
        // The existing file holds "keep". Answering No leaves it unchanged, and only the overwrite
        // question is recorded.
        std::ofstream(existing) << "keep";
        w.dialogs.Clear();
        w.dialogs.files = {existing.string()};
        w.dialogs.answers = {false};
        g->SaveGraphButton->click();
        QCOMPARE(w.dialogs.questions,
                 std::vector<std::string>{"The file already exists, overwrite?"});
        QVERIFY(w.dialogs.messages.empty());
        QCOMPARE(ReadWhole(existing), std::string("keep"));

        // Cancelled.
        w.dialogs.Clear();
        // No file is queued, so the save dialog returns nothing, and the message says the graph
        // was not saved.
        g->SaveBlWhButton->click();
        QCOMPARE(w.dialogs.messages, std::vector<std::string>{"The graph was not saved"});

        // Black and white goes into its file only: the screen keeps the colour
        // graph, and the next drawing is in colour.
        w.dialogs.Clear();
        const fs::path bw = dir.File("bw.bmp");
        w.dialogs.files = {bw.string()};
        g->SaveBlWhButton->click();
        QCOMPARE(Graph(w), colour);
        QVERIFY(w.form->ColourMode);
        const QImage blackWhite =
            QImage(QString::fromStdString(bw.string())).convertToFormat(QImage::Format_RGB32);
        QVERIFY(blackWhite != colour);
        // The plot area of the black-and-white graph is white, of the colour one not.
        const QRgb white = qRgb(255, 255, 255);
        // A point inside the plot area: not white in the colour graph. In the black-and-white
        // file, more than 150 of the 200 pixels along that row are white.
        const QPoint inside(300, 240);
        QVERIFY(colour.pixel(inside) != white);
        int whites = 0;
        for (int x = 200; x < 400; ++x) {
            whites += blackWhite.pixel(x, 240) == white ? 1 : 0;
        }
        QVERIFY(whites > 150);
        // Two clicks force a redraw. Its equality with `colour` shows the screen is still in
        // colour mode after the black-and-white save.
        g->ConfButton->click();
        g->ConfButton->click();
        QCOMPARE(Graph(w), colour);
    }

    void savingPngByTheName() {
        Window w;
        TempDir dir;
        Calculate(w, dir, kOneVariable);
        w.form->OutputTabSheet->GraphicsButton->click();
        brekka::GraphicsTab* g = Tab(w);
        const QImage colour = Graph(w);
        // Bitmap first, as always; PNG offered beside it.
        const brekka::FileDialogSpec& spec = w.form->GraphSaveDialog;
        QCOMPARE(spec.DefaultExt, std::string("bmp"));
        // The bitmap entry comes first in the filter, and PNG is listed after it.
        QVERIFY(spec.Filter.rfind("Image files (*.bmp)|*.bmp|", 0) == 0);
        QVERIFY(spec.Filter.find("PNG picture (*.png)|*.png") != std::string::npos);

        // The upper-case .PNG extension still yields a PNG, whose file starts with the 8-byte PNG
        // signature.
        const fs::path png = dir.File("graph.PNG");
        w.dialogs.files = {png.string()};
        g->SaveGraphButton->click();
        QCOMPARE(w.dialogs.messages,
                 std::vector<std::string>{"The graph was saved in  " + png.string()});
        QCOMPARE(ReadWhole(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
        QImage read(QString::fromStdString(png.string()));
        QCOMPARE(read.convertToFormat(QImage::Format_RGB32), colour);

        // Black and white as PNG; any other name is a bitmap.
        const fs::path bw = dir.File("bw.png");
        const fs::path other = dir.File("graph.picture");
        // Two names are queued, used in order: bw.png by the black-and-white save, then
        // graph.picture by the next save. The second name's unknown extension gives a bitmap.
        w.dialogs.files = {bw.string(), other.string()};
        g->SaveBlWhButton->click();
        // Byte 0 of the signature is skipped, and bytes 1 to 3 read "PNG".
        QCOMPARE(ReadWhole(bw).substr(1, 3), std::string("PNG"));
        // Its plot area is white; the screen stays in colour.
        QCOMPARE(QImage(QString::fromStdString(bw.string())).pixel(300, 240), qRgb(255, 255, 255));
        QCOMPARE(Graph(w), colour);
        g->SaveGraphButton->click();
        QCOMPARE(ReadWhole(other).substr(0, 2), std::string("BM"));

        // A saved PNG opens again as a graph picture.
        QVERIFY(w.form->GraphOpenDialog.Filter.find("*.png") != std::string::npos);
        // Opening the saved PNG shows it in the picture label, equal to the colour graph, without
        // any message.
        w.dialogs.Clear();
        w.dialogs.files = {png.string()};
        w.form->GraphOpenActionExecute();
        QVERIFY(w.dialogs.messages.empty());
        QCOMPARE(Shown(g->PictureImage), colour);
    }

    void savingEveryFormatWithAProposedName() {
        Window w;
        TempDir dir;
        Calculate(w, dir, kOneVariable);
        w.form->OutputTabSheet->GraphicsButton->click();
        brekka::GraphicsTab* g = Tab(w);
        // Each format with the leading bytes its file must start with. Bitmap comes last, so the
        // loop ends where the default began.
        const std::pair<const char*, std::string> formats[] = {
            {"png", "\x89PNG"}, {"svg", "<?xml"}, {"pdf", "%PDF-"}, {"bmp", "BM"}};
        // The first save proposes bmp. Each later save proposes the format saved just before it,
        // so the svg round proposes png.
        std::string previous = "bmp";
        for (const auto& [extension, magic] : formats) {
            w.dialogs.files = {dir.File(std::string("graph.") + extension).string()};
            const size_t shown = w.dialogs.shownDialogs.size();
            g->SaveGraphButton->click();
            QCOMPARE(w.dialogs.shownDialogs.size(), shown + 1);
            const brekka::FileDialogSpec& spec = w.dialogs.shownDialogs.back();
            // The last format saved comes first and names the proposal.
            QCOMPARE(spec.DefaultExt, previous);
            QCOMPARE(spec.FileName, "run-regression." + previous);
            for (const char* each : {"*.bmp", "*.png", "*.svg", "*.pdf"}) {
                QVERIFY2(spec.Filter.find(each) != std::string::npos, each);
            }
            // The previous format's pattern is the first parenthesis in the filter, so its entry
            // leads the list.
            QCOMPARE(spec.Filter.find("(*." + previous + ")"), spec.Filter.find('('));
            const std::string bytes = ReadWhole(dir.File(std::string("graph.") + extension));
            QCOMPARE(bytes.substr(0, magic.size()), magic);
            previous = extension;
        }
        // The calculated-observed graph is proposed under its own name.
        g->CalcObs_Button->click();
        // An empty queue cancels this save, but the dialog is still recorded. After the last loop
        // round saved bmp, it proposes run-calc-obs.bmp.
        w.dialogs.files = {};
        g->SaveGraphButton->click();
        QCOMPARE(w.dialogs.shownDialogs.back().FileName, std::string("run-calc-obs.bmp"));
    }

    // The titles offered come from the example's column description. The test answers with a new X
    // title and an empty Y title.
    void savingWithAxisTitles() {
        Window w;
        TempDir dir;
        Calculate(w, dir, kOneVariable);
        w.form->OutputTabSheet->GraphicsButton->click();
        brekka::GraphicsTab* g = Tab(w);
        const QImage colour = Graph(w);
        // The example's second title names its columns: those are offered.
        w.dialogs.files = {dir.File("titled.svg").string()};
        w.dialogs.graphTitles = {{"Depth (cm)", ""}};
        g->SaveGraphButton->click();
        QCOMPARE(w.dialogs.offeredTitles.back(),
                 std::make_pair(std::string("mean depth of the water table in the season (cm)"),
                                std::string("grain yield (t/ha)")));
        const std::string svg = ReadWhole(dir.File("titled.svg"));
        QVERIFY(svg.find(">Depth (cm)</text>") != std::string::npos);
        // The empty Y answer falls back to the label "Y-Data", while the replaced X label "X-Data"
        // is absent from the SVG.
        QVERIFY(svg.find(">Y-Data</text>") != std::string::npos);
        QVERIFY(svg.find(">X-Data</text>") == std::string::npos);
        // The screen keeps its labels.
        QCOMPARE(Graph(w), colour);
        // Residuals and calculated values are no column: nothing offered.
        g->CalcObs_Button->click();
        // For the calculated-observed graph the offered titles are both empty.
        g->SaveGraphButton->click();
        QCOMPARE(w.dialogs.offeredTitles.back(), std::make_pair(std::string(), std::string()));
    }

    void blackAndWhiteSaveLeavesAnOpenedPictureOnShow() {
        Window w;
        TempDir dir;
        Calculate(w, dir, kOneVariable);
        w.form->OutputTabSheet->GraphicsButton->click();
        brekka::GraphicsTab* g = Tab(w);
        const fs::path red = dir.File("red.bmp");
        QImage redImage(623, 465, QImage::Format_RGB32);
        redImage.fill(qRgb(255, 0, 0));
        QVERIFY(redImage.save(QString::fromStdString(red.string()), "BMP"));
        // The first name answers See graph's open dialog, and the second answers the
        // black-and-white save.
        w.dialogs.files = {red.string(), dir.File("bw.png").string()};
        g->SeeGraphButton->click();
        g->SaveBlWhButton->click();
        QVERIFY(Shows(g->PictureImage) && !Shows(g->GraphImage));
        QCOMPARE(Shown(g->PictureImage).pixel(5, 5), qRgb(255, 0, 0));
        QCOMPARE(QImage(QString::fromStdString(dir.File("bw.png").string())).pixel(300, 240),
                 qRgb(255, 255, 255));
    }

    // Room for the caption inside the style's margins on both sides.
    static bool CaptionFits(QPushButton* button) {
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        return button->width() - 2 * margin >=
               QFontMetrics(button->font()).horizontalAdvance(button->text());
    }

    void everyButtonFitsItsCaption() {
        // At the usual font and at a larger one, as a doubled screen scale or a
        // desktop's large fonts give.
        const QFont usual = QApplication::font();
        // Zero means the usual font unchanged, and 14 sets a larger point size. A new tab is built
        // each round, so its layout uses the application font in force.
        for (const int points : {0, 14}) {
            if (points > 0) {
                QFont large = usual;
                large.setPointSize(points);
                QApplication::setFont(large);
            }
            brekka::GraphicsTab tab;
            for (QPushButton* button : tab.findChildren<QPushButton*>()) {
                QVERIFY2(CaptionFits(button), qPrintable(button->text()));
            }
            // The toggles' other captions fit too.
            tab.ConfButton->setText("Restore conf. belt");
            tab.BlockButton->setText("Restore conf. block");
            tab.CalcObs_Button->setText("See regres. graph");
            for (QPushButton* button : {tab.ConfButton, tab.BlockButton, tab.CalcObs_Button}) {
                QVERIFY2(CaptionFits(button), qPrintable(button->text()));
            }
            // The row under the graph in its order, without overlaps.
            const QPushButton* row[] = {tab.BPButton,        tab.SelectButton,
                                        tab.SaveBlWhButton,  tab.SaveGraphButton,
                                        tab.MakeGraphButton, tab.SeeGraphButton};
            // Each button in the row must start to the right of the previous one's right edge, so
            // there is neither overlap nor reordering.
            for (size_t i = 1; i < std::size(row); ++i) {
                QVERIFY2(row[i]->x() > row[i - 1]->geometry().right(), qPrintable(row[i]->text()));
            }
        }
        QApplication::setFont(usual);
    }

    // With no report, saving the opened picture shows one message mentioning "no report". No file
    // dialog is shown and no file is written, and the picture stays on screen.
    void openedPictures() {
        Window w;
        TempDir dir;
        // Without a report an opened picture cannot be saved again.
        const fs::path red = dir.File("red.bmp");
        QImage redImage(623, 465, QImage::Format_RGB32);
        redImage.fill(qRgb(255, 0, 0));
        QVERIFY(redImage.save(QString::fromStdString(red.string()), "BMP"));
        brekka::GraphicsTab* g = Tab(w);
        w.dialogs.files = {red.string()};
        g->SeeGraphButton->click();
        QCOMPARE(w.form->PageControl1->currentWidget(), g);
        QVERIFY(Shows(g->PictureImage) && !Shows(g->GraphImage));
        QCOMPARE(Shown(g->PictureImage).pixel(5, 5), qRgb(255, 0, 0));
        QVERIFY(Shows(g->SaveGraphButton) && w.form->GraphSaveAction->isEnabled());
        QVERIFY(w.form->GraphShown);
        const size_t dialogsSoFar = w.dialogs.shownDialogs.size();
        w.dialogs.files = {dir.File("nothing.bmp").string()};
        g->SaveGraphButton->click();
        QCOMPARE(w.dialogs.messages.size(), size_t(1));
        QVERIFY2(w.dialogs.messages[0].find("no report") != std::string::npos,
                 w.dialogs.messages[0].c_str());
        QCOMPARE(w.dialogs.shownDialogs.size(), dialogsSoFar);
        QVERIFY(!fs::exists(dir.File("nothing.bmp")));
        QVERIFY(Shows(g->PictureImage));

        // With a report, saving writes the report's graph, not the picture.
        Calculate(w, dir, kOneVariable);
        w.form->OutputTabSheet->GraphicsButton->click();
        const QImage graph = Graph(w);
        w.dialogs.files = {red.string()};
        w.form->GraphOpenAction->trigger();
        QVERIFY(Shows(g->PictureImage) && !Shows(g->GraphImage));
        QVERIFY(!Shows(g->CalcObs_Button));
        const fs::path saved = dir.File("saved.bmp");
        w.dialogs.Clear();
        w.dialogs.files = {saved.string()};
        w.form->GraphSaveAction->trigger();
        QCOMPARE(
            QImage(QString::fromStdString(saved.string())).convertToFormat(QImage::Format_RGB32),
            graph);
        QVERIFY(Shows(g->GraphImage) && !Shows(g->PictureImage));

        // Cancelled, missing, not a picture.
        w.dialogs.Clear();
        // The first two clicks take the queue in order: nothing (cancelled), then a missing file.
        // The third opens a text file. The three cases give three messages in that order.
        w.dialogs.files = {std::nullopt, dir.File("missing.bmp").string()};
        g->SeeGraphButton->click();
        g->SeeGraphButton->click();
        const fs::path text = dir.File("text.bmp");
        std::ofstream(text) << "not a picture";
        w.dialogs.files = {text.string()};
        g->SeeGraphButton->click();
        QCOMPARE(w.dialogs.messages.size(), size_t(3));
        QCOMPARE(w.dialogs.messages[0], std::string("No graphics file selected"));
        QCOMPARE(w.dialogs.messages[1],
                 std::string("File does not exist, please select another one"));
        QVERIFY(!w.dialogs.messages[2].empty());
    }

    void makeGraphOfReportsOnDisk() {
        TempDir dir;
        const fs::path one = dir.File("one.inp");
        const fs::path two = dir.File("two.inp");
        fs::copy_file(ExamplePath(kOneVariable), one);
        fs::copy_file(ExamplePath(kTwoVariables), two);
        for (const fs::path& input : {one, two}) {
            // The path and input are quoted for the shell, and output is discarded. Exit status 0
            // is required, and the run writes one.out and two.out beside the inputs.
            const std::string command = std::string("\"") + BREKKA_CALC_PATH + "\" \"" +
                                        input.string() + "\" >/dev/null 2>&1";
            QCOMPARE(std::system(command.c_str()), 0);
        }
        Window w;
        brekka::GraphicsTab* g = Tab(w);
        w.form->PageControl1->setCurrentWidget(g);
        const fs::path oneReport = dir.File("one.out");
        w.dialogs.files = {oneReport.string()};
        // Make graph first says what to choose, then opens a dialog for .out files. The report
        // becomes the current data, and its folder is remembered in OutputReadDialog.
        g->MakeGraphButton->click();
        QCOMPARE(w.dialogs.messages,
                 std::vector<std::string>{"Determine folder and file name for graph creation"});
        QCOMPARE(w.dialogs.shownDialogs.back().DefaultExt, std::string("out"));
        QCOMPARE(w.data.FileName, oneReport.string());
        CheckDrawn(w);
        QVERIFY(Shows(g->SaveGraphButton) && Shows(g->CalcObs_Button) && Shows(g->BlockButton));
        QCOMPARE(w.form->OutputReadDialog.Folder, oneReport.parent_path().string());
        const QImage oneGraph = Graph(w);

        // A damaged report: its message, and it does not become the current one.
        const fs::path damaged = dir.File("damaged.out");
        const std::string whole = ReadWhole(oneReport);
        std::ofstream(damaged, std::ios::binary) << whole.substr(0, whole.size() / 3);
        w.dialogs.Clear();
        w.dialogs.files = {damaged.string()};
        w.form->OutputReadActionExecute();
        QCOMPARE(w.dialogs.messages.size(), size_t(1));
        QVERIFY(!w.dialogs.messages[0].empty());
        QCOMPARE(w.data.FileName, oneReport.string());
        QVERIFY(!Shows(g->SaveGraphButton));

        // Cancelled, missing.
        w.dialogs.Clear();
        // A cancelled choice hides calc-obs. A missing file gives its own message, compared here
        // word for word.
        w.dialogs.files = {std::nullopt, dir.File("missing.out").string()};
        w.form->OutputReadActionExecute();
        QVERIFY(!Shows(g->CalcObs_Button));
        w.form->OutputReadActionExecute();
        QCOMPARE(w.dialogs.messages,
                 (std::vector<std::string>{"No output file selected",
                                           "File does not exist, please select another one,"}));

        // The two-variable report: the choice, then its graph.
        w.dialogs.Clear();
        // A two-variable report opens on the choice panel. Calculated-observed then draws without
        // the conf. belt button.
        w.dialogs.files = {dir.File("two.out").string()};
        w.form->OutputReadActionExecute();
        QVERIFY(Shows(g->ChoicesPanel) && !Shows(g->GraphImage));
        Go(w, g->Calc_ObsRadioButton);
        CheckDrawn(w);
        QVERIFY(!Shows(g->ConfButton));
        QVERIFY(w.dialogs.messages.empty());

        // Back to the one-variable report: its graph as before.
        w.dialogs.files = {oneReport.string()};
        // Reading the one-variable report again draws exactly the graph it drew the first time.
        w.form->OutputReadActionExecute();
        QCOMPARE(Graph(w), oneGraph);
    }
};

QTEST_MAIN(GraphicsTabTest)
#include "GraphicsTabTest.moc"
