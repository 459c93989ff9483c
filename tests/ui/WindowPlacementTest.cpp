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
    void besideTheMainWindowWhenThereIsRoom() {
        // Right of a main window at x 100..959 on a wide screen.
        QCOMPARE(AuxiliaryWindowPlace({700, 480}, {100, 40, 860, 600}, {0, 0, 1920, 1040}),
                 QRect(960, 40, 700, 480));
        // No room on the right, 640 to spare on the left of one at x 700.
        QCOMPARE(AuxiliaryWindowPlace({640, 420}, {700, 40, 560, 600}, {0, 0, 1280, 770}),
                 QRect(60, 40, 640, 420));
    }

    void insideTheScreenWhenThereIsNoRoomBeside() {
        // 1280 x 800 with a panel of 30: over the main window's right part,
        // its right edge 960, its foot at 520 well above the panel.
        QCOMPARE(AuxiliaryWindowPlace({700, 480}, {100, 40, 860, 620}, {0, 0, 1280, 770}),
                 QRect(260, 40, 700, 480));
        // 1366 x 768 with the main window low on the screen: moved up to end at 738.
        QCOMPARE(AuxiliaryWindowPlace({680, 480}, {100, 300, 860, 460}, {0, 0, 1366, 738}),
                 QRect(280, 258, 680, 480));
        // A second screen to the right of the first.
        QCOMPARE(AuxiliaryWindowPlace({500, 300}, {1300, 10, 860, 600}, {1280, 0, 1366, 738}),
                 QRect(1660, 10, 500, 300));
    }

    void shrunkToAScreenSmallerThanTheWindow() {
        // 1280 x 770 at twice the scale: 640 x 385 to use.
        QCOMPARE(AuxiliaryWindowPlace({700, 480}, {0, 0, 640, 385}, {0, 0, 640, 385}),
                 QRect(0, 0, 640, 385));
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
