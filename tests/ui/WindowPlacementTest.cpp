// SPDX-License-Identifier: GPL-3.0-or-later
// The auxiliary windows open inside the screen, beside the main window where
// there is room.
#include <QScreen>
#include <QtTest>

#include "ui/WindowFixture.h"

using brekka::AuxiliaryWindowPlace;
using brekka::testing::Window;

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    // Beside the main window where there is room, else inside the screen, and
    // shrunk to a screen smaller than the window.
    void auxiliaryWindowPlace_data() {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("place");
        // Right of a main window at x 100..959 on a wide screen.
        QTest::newRow("right of the main window")
            << QSize(700, 480) << QRect(100, 40, 860, 600) << QRect(0, 0, 1920, 1040)
            << QRect(960, 40, 700, 480);
        // No room on the right, 640 to spare on the left of one at x 700.
        QTest::newRow("left of the main window")
            << QSize(640, 420) << QRect(700, 40, 560, 600) << QRect(0, 0, 1280, 770)
            << QRect(60, 40, 640, 420);
        // 1280 x 800 with a panel of 30: over the main window's right part,
        // its right edge 960, its foot at 520 well above the panel.
        QTest::newRow("over the main window") << QSize(700, 480) << QRect(100, 40, 860, 620)
                                              << QRect(0, 0, 1280, 770) << QRect(260, 40, 700, 480);
        // 1366 x 768 with the main window low on the screen: moved up to end at 738.
        QTest::newRow("moved up to the screen's foot")
            << QSize(680, 480) << QRect(100, 300, 860, 460) << QRect(0, 0, 1366, 738)
            << QRect(280, 258, 680, 480);
        // A second screen to the right of the first.
        QTest::newRow("on a second screen")
            << QSize(500, 300) << QRect(1300, 10, 860, 600) << QRect(1280, 0, 1366, 738)
            << QRect(1660, 10, 500, 300);
        // 1280 x 770 at twice the scale: 640 x 385 to use.
        QTest::newRow("shrunk to the screen") << QSize(700, 480) << QRect(0, 0, 640, 385)
                                              << QRect(0, 0, 640, 385) << QRect(0, 0, 640, 385);
    }

    void auxiliaryWindowPlace() {
        QFETCH(QSize, frame);
        QFETCH(QRect, mainFrame);
        QFETCH(QRect, available);
        QFETCH(QRect, place);
        QCOMPARE(AuxiliaryWindowPlace(frame, mainFrame, available), place);
    }

    void everyAuxiliaryWindowOpensInsideTheScreen() {
        Window w;
        const QRect available = w.form->screen()->availableGeometry();
        w.form->PlaceForScreen(available.width(), available.height());
        w.form->MoreInfoButtonClick();
        w.form->SymbolsForm->show();
        w.form->HelpForm->show();
        w.form->FormClose();
        for (QWidget* window : std::initializer_list<QWidget*>{
                 w.form->MoreInfoForm, w.form->SymbolsForm, w.form->HelpForm, w.form->FinishForm}) {
            QVERIFY(window->isVisible());
            QVERIFY2(available.contains(window->frameGeometry()),
                     qPrintable(window->windowTitle()));
        }
        // Shown again after the user made it larger than the screen, it fits again.
        w.form->SymbolsForm->hide();
        w.form->SymbolsForm->resize(available.width() + 300, available.height() + 200);
        w.form->SymbolsForm->show();
        QVERIFY(available.contains(w.form->SymbolsForm->frameGeometry()));
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
