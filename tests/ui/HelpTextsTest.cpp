// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed memo texts: their lengths, their width and the lines that must read
// exactly as the program has always shown them.
#include "ui/HelpTexts.h"

#include <QtTest>

using namespace brekka;

class HelpTextsTest : public QObject {
    Q_OBJECT

private slots:
    void explanatoryMemosFitTheirWindows_data() {
        QTest::addColumn<QStringList>("text");
        QTest::newRow("intro") << IntroText();
        QTest::newRow("types") << TypesText();
        QTest::newRow("tests") << TestsText();
        QTest::newRow("sequence") << SequenceText();
        QTest::newRow("methods") << MethodsText();
        QTest::newRow("more info") << MoreInfoText();
        QTest::newRow("output symbols") << OutputSymbolsText();
        QTest::newRow("confidence help") << ConfidenceHelpText();
    }

    void explanatoryMemosFitTheirWindows() {
        QFETCH(QStringList, text);
        // Qt Test calls the _data function first and then runs this once per row, so each memo
        // gets its own pass and failure line. The bound is inclusive at both ends, and on failure
        // the message is the actual line count, for example "36" for a memo one line too long.
        QVERIFY2(text.size() >= 10 && text.size() <= 35, qPrintable(QString::number(text.size())));
        // Only lines kept word for word from earlier versions may be wider.
        const QStringList wide{
            "   It may happen that the break point and intersection point (Xcross) differ.",
            "Yi=Ybp-Yav*, increase of Y when all values of the independent variable would be  "};
        // Width is QString::size, so it counts UTF-16 code units. A wide line escapes the 75 limit
        // only if it equals an entry of `wide` exactly, trailing spaces included. Trimming the two
        // spaces that end the second entry would make that line fail.
        for (const QString& line : text) {
            QVERIFY2(line.size() <= 75 || wide.contains(line), qPrintable(line));
        }
    }

    void fixedLinesReadExactly() {
        // The lambda matches whole lines only after converting from Latin-1, so a substring or a
        // line with its spaces changed does not count.
        const auto has = [](const QStringList& text, const char* line) {
            return text.contains(QString::fromLatin1(line));
        };
        QVERIFY(has(IntroText(), "                INTRODUCTION TO THE Brekka PROGRAM"));
        QVERIFY(has(IntroText(),
                    "   The segmentation is done by introducing a break point. Thus one can"));
        // The double space and the trailing space are part of the expected line.
        QVERIFY(has(IntroText(), "   Further, seven types of functions (0 - 6)  are used. "));

        const QStringList types = TypesText();
        QCOMPARE(types.first(), "               EXPLANATION OF THE FUNCTION TYPES USED");
        // indexOf gives -1 when the Type 0 line is missing. Requiring `first > 0` also rules out
        // finding it at index 0, where the heading checked above sits.
        const qsizetype first = types.indexOf(
            "     Type 0 - a single horizontal line without break-point: no relation");
        QVERIFY(first > 0);
        const QStringList list{
            "     Type 1 - a single sloping line without break-point",
            "     Type 2 - two connected segments with sloping lines ",
            "     Type 3 - a horizontal segment followed by a sloping line  ",
            "     Type 4 - a sloping segment followed by a horizontal line",
            "     Type 5 - two horizontal segments at different levels",
            "     Type 6 - two disconnected segments of which at least one sloping, "};
        // mid takes the six lines right after Type 0, so types 1 to 6 must follow it directly and
        // in this order. If the memo ends too soon, mid returns fewer lines and the compare fails.
        QCOMPARE(types.mid(first + 1, list.size()), list);

        const QStringList tests = TestsText();
        QCOMPARE(tests.first(), "             SIGNIFICANCE TESTS FOR THE FUNCTION TYPES USED");
        QVERIFY(has(tests, " Type 5 is used when RC1 and RC2 are both insignificant while the "));
        // The memo must end with exactly these two lines: nothing may follow them, and their
        // spacing, including "3,and", must stay as written.
        QCOMPARE(tests.mid(tests.size() - 2),
                 QStringList(
                     {" For types 2, 3,and 4 the additional condition is put that the confidence",
                      " limits of the breakpoint must be well inside the data range."}));

        QCOMPARE(SequenceText().first(), "               EXPLANATION OF THE CALCULATION SEQUENCES");
        QCOMPARE(MethodsText().first(), "               EXPLANATION OF THE CALCULATION METHODS");
        QVERIFY(
            has(MethodsText(),
                "   It may happen that the break point and intersection point (Xcross) differ."));
        QCOMPARE(MoreInfoText().first(), " Brekka AND THE DETERMINATION OF THE REGRESSION TYPE");
        QVERIFY(has(MoreInfoText(), " The factor W=1.2 is an arbitrary weight factor."));
        // Joining the lines lets the formula be found as a substring anywhere in the memo rather
        // than as a whole line.
        QVERIFY(MoreInfoText().join('\n').contains("CE = 1 - SSD/SRYsqT"));

        // The whole list is compared, so this caption must have exactly these three lines and no
        // more.
        QCOMPARE(
            ConfidenceFigureText(),
            QStringList(
                {"The confidence belt of the regression line RL corresponds to the curved lines.",
                 "In Brekka, the curves are approximated by straight lines shown in red color.",
                 "The small square shows the central point of the regression line given by (Xav, "
                 "Yav)"}));
        // The trailing spaces on most of these lines are part of the expected text.
        QCOMPARE(PasteHelpText(),
                 QStringList({"Spreadsheet columns (e.g. of field records) ",
                              "may be copied into the input table.",
                              "Select and copy the columns and then ",
                              "paste them in the table by right clicking ",
                              "twice on the first cell and using \"paste\".",
                              "It may occur that the first cell seems ",
                              "empty, but by clicking on another cell", "the value will appear."}));
        const QStringList help = SymbolsHelpText();
        QCOMPARE(help.mid(0, 3),
                 QStringList({" Brekka does the segmented regression with breakpoint  ",
                              "  of one dependent variable (Y) on one (X) or two (X,Y)",
                              "  independent variables who determine the value of Y."}));
        QVERIFY(has(help, "  Brekka handles a maximum of 2000 data sets."));

        const QStringList symbols = OutputSymbolsText();
        QCOMPARE(symbols.first(), "EXPLANATION OF SOME SYMBOLS IN THE OUTPUT FILE");
        QVERIFY(has(
            symbols,
            "Yi=Ybp-Yav*, increase of Y when all values of the independent variable would be  "));
        QVERIFY(symbols.join('\n').contains("1 -  S(Yr sq.) / S({Y-Yav})sq. where S = Summation"));
        // Each symbol only has to appear as a substring somewhere in the joined memo. A failure
        // names the missing symbol.
        for (const char* symbol : {"st.dev.Yr", "BPx", "BPz", "Ybp", "Y(X=0)", "N>", "N<", "Nt",
                                   "Yav*", "YXr", "YZr", "st.dev.XZr", "YXZr", "YZXr", "overall"}) {
            QVERIFY2(symbols.join('\n').contains(symbol), symbol);
        }
        // Joining with a space lets the phrase match even when "published" ends one line and
        // "papers" starts the next.
        QVERIFY(ConfidenceHelpText().join(' ').contains("published papers"));
        QCOMPARE(FinishText().first(), " Thank you for using Brekka");
    }
};

// No widgets are needed here, so the test runs with only a core application object.
QTEST_GUILESS_MAIN(HelpTextsTest)
#include "HelpTextsTest.moc"
