// SPDX-License-Identifier: GPL-3.0-or-later
// The evidence in the window: the input page's check box, the JSON after every
// calculation, and the output page's "Evidence" view taking turns with the table.
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/FileContents.h"
#include "text/TextFile.h"
#include "ui/WindowFixture.h"

using brekka::testing::ExamplePath;
using brekka::testing::ReadWhole;
using brekka::testing::TempDir;
using brekka::testing::Window;
namespace fs = std::filesystem;

namespace {

// Returns the output page's text exactly as shown, so tests can compare it with a report file or
// with an earlier reading of the same page.
QString Memo(Window& w) {
    return w.form->OutputTabSheet->OutputMemo->toPlainText();
}

// Turns CRLF into LF and trims, so the file compares equal to the page text whatever line endings
// or trailing blank lines either side has.
QString FileText(const fs::path& path) {
    return QString::fromStdString(ReadWhole(path)).replace("\r\n", "\n").trimmed();
}

// Saving runs the calculation, so the save path must be queued before InputSaveActionExecute. The
// fake dialog takes it from the front of its queue. With an empty queue it answers as cancelled.
// The report (run.out) and the JSON (run.json) are then read from beside run.inp in `dir`.
void Calculate(Window& w, const TempDir& dir, const std::string& example) {
    w.form->OpenInputFile(ExamplePath(example));
    w.dialogs.files = {dir.File("run.inp").string()};
    w.form->InputSaveActionExecute();
}

} // namespace

class EvidenceViewTest : public QObject {
    Q_OBJECT

private slots:
    // Before any calculation the box is unchecked, and the request the window builds still asks
    // for computation but not for confirmed breaks.
    void checkBoxIsOffUntilTheUserAsks() {
        Window w;
        QCheckBox* box = w.form->InputTabSheet->ConfirmedBreaksCheckBox;
        QCOMPARE(box->text(), QString("Report a break only when the break test confirms it"));
        QVERIFY(box->isVisible());
        QVERIFY(!box->isChecked());
        QVERIFY(!w.form->WindowEvidenceRequest().confirmedBreaks);
        QVERIFY(w.form->WindowEvidenceRequest().compute);
        // The click lands 8 pixels in from the left edge at half the height, so it falls on the
        // box's left part rather than its centre.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(box->isChecked());
        QVERIFY(w.form->WindowEvidenceRequest().confirmedBreaks);
        // The button of the output page waits for a calculation.
        QVERIFY(!w.form->OutputTabSheet->EvidenceButton->isVisible());
    }

    // One calculation gives three things checked here: the JSON written beside the input, the
    // report on the output page, and the Evidence button as a two-state toggle.
    void calculationWritesJsonAndShowsEvidence() {
        Window w;
        TempDir dir;
        Calculate(w, dir, "yield-watertable.inp");
        brekka::OutputTab* output = w.form->OutputTabSheet;
        QCOMPARE(w.form->PageControl1->currentWidget(), static_cast<QWidget*>(output));
        const fs::path json = dir.File("run.json");
        QVERIFY(fs::exists(json));
        const nlohmann::json object = nlohmann::json::parse(ReadWhole(json));
        QCOMPARE(object["stages"][0]["type"].get<int>(), 4);
        // The JSON's report_file is compared with the full path of run.out in the temporary
        // folder, not just its name.
        QCOMPARE(object["report_file"].get<std::string>(), dir.File("run.out").string());

        QPushButton* evidence = output->EvidenceButton;
        QVERIFY(evidence->isVisible());
        QCOMPARE(evidence->text(), QString("Evidence"));
        // Kept so that, after the evidence is closed, the page can be shown to return to exactly
        // this text.
        const QString report = Memo(w);
        QCOMPARE(report.trimmed(), FileText(dir.File("run.out")));

        // While the evidence is shown, the caption changes to "Close evidence" and the graphics
        // button is hidden. The second click restores both.
        QTest::mouseClick(evidence, Qt::LeftButton);
        QCOMPARE(evidence->text(), QString("Close evidence"));
        QVERIFY(Memo(w).startsWith(" Evidence about a breakpoint of Y-X (40 data)"));
        QVERIFY(Memo(w).contains(" The report shows type 4, with a breakpoint."));
        QVERIFY(!output->GraphicsButton->isVisible());

        QTest::mouseClick(evidence, Qt::LeftButton);
        QCOMPARE(evidence->text(), QString("Evidence"));
        QCOMPARE(Memo(w), report);
        QVERIFY(output->GraphicsButton->isVisible());
    }

    // Only one of the Anova table and the evidence is open at a time. Opening either resets the
    // other's caption, and closing the evidence returns to the report.
    void evidenceAndTableTakeTurns() {
        Window w;
        TempDir dir;
        Calculate(w, dir, "yield-watertable-salinity.inp");
        brekka::OutputTab* output = w.form->OutputTabSheet;
        QTest::mouseClick(output->AnovaButton, Qt::LeftButton);
        QCOMPARE(output->AnovaButton->text(), QString("Close Anova"));
        QCOMPARE(Memo(w).trimmed(), FileText(dir.File("run.var")));

        QTest::mouseClick(output->EvidenceButton, Qt::LeftButton);
        QCOMPARE(output->AnovaButton->text(), QString("Anova table"));
        QVERIFY(Memo(w).contains(" Evidence about a breakpoint of YXr-Z (48 data)"));
        // Closing the evidence goes back to the report, not to the table.
        QTest::mouseClick(output->EvidenceButton, Qt::LeftButton);
        QCOMPARE(Memo(w).trimmed(), FileText(dir.File("run.out")));

        // Evidence open first, then Anova: the Anova click closes the evidence, resets its caption
        // and shows run.var.
        QTest::mouseClick(output->EvidenceButton, Qt::LeftButton);
        QTest::mouseClick(output->AnovaButton, Qt::LeftButton);
        QCOMPARE(output->EvidenceButton->text(), QString("Evidence"));
        QCOMPARE(Memo(w).trimmed(), FileText(dir.File("run.var")));
    }

    void checkedBoxSearchesAnUnconfirmedBreakAgain() {
        // The example's second stage (salinity on the residuals) shows a weak break
        // of type 3 that the variance table already doubts (65 %).
        Window w;
        TempDir dir;
        w.form->InputTabSheet->ConfirmedBreaksCheckBox->setChecked(true);
        Calculate(w, dir, "yield-watertable-salinity.inp");
        const std::string report = ReadWhole(dir.File("run.out"));
        // With the box checked, the report gives this relation type 1 and names type 2 as
        // excluded.
        QVERIFY(report.find(" YXr-Z Function type: 1 ") != std::string::npos);
        QVERIFY(report.find(" Z-type excluded: 2 ") != std::string::npos);
        const auto said = std::find_if(
            w.dialogs.messages.begin(), w.dialogs.messages.end(), [](const std::string& m) {
                // rfind with position 0 only matches at the start, so this is a prefix test on the
                // message.
                return m.rfind("YXr-Z: The breakpoint is not confirmed", 0) == 0 &&
                       m.find("As asked, the search ran again") != std::string::npos;
            });
        QVERIFY(said != w.dialogs.messages.end());
        // The box steers that calculation only; the settings keep no exclusion.
        QVERIFY(!w.settings.ZChoices.AnyExcluded());
        const nlohmann::json object = nlohmann::json::parse(ReadWhole(dir.File("run.json")));
        // The second stage in the JSON is the residual relation, and it agrees with the report's
        // type 1.
        QCOMPARE(object["stages"][1]["type"].get<int>(), 1);
    }

    // A report opened from disk rather than calculated in the window hides the Evidence button the
    // calculation had shown.
    void anOpenedReportHasNoEvidence() {
        Window w;
        TempDir dir;
        Calculate(w, dir, "yield-watertable.inp");
        QVERIFY(w.form->OutputTabSheet->EvidenceButton->isVisible());
        w.dialogs.files = {dir.File("run.out").string()};
        w.form->OutputOpenActionExecute();
        QVERIFY(!w.form->OutputTabSheet->EvidenceButton->isVisible());
    }
};

QTEST_MAIN(EvidenceViewTest)
#include "EvidenceViewTest.moc"
