#include "startup/Splash.h"
#include "startup/frmSplash.h"

#include "SplashOnScreen.h"
#include "TestMain.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

using namespace startup;

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { unloadSplash(); }

    void formLayout()
    {
        frmSplash form;
        QCOMPARE(form.size(), QSize(312, 81)); // 4680 by 1215 twips
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        // A splash screen window gets no task-bar entry.
        QCOMPARE(form.windowType(), Qt::SplashScreen);
        QCOMPARE(form.cursor().shape(), Qt::WaitCursor);
        QCOMPARE(form.Label1->text(), QString("Loading... Please Wait!"));
        QCOMPARE(form.Label1->geometry(), QRect(88, 32, 141, 21));
        // 9.75 points, or just small enough for this system's sans font to fit the place.
        QVERIFY(form.Label1->font().pointSizeF() <= 9.75);
        QVERIFY(form.Label1->font().pointSizeF() >= 8.5);
        QCOMPARE(form.Label1->font().styleHint(), QFont::SansSerif);
    }

    // The caption is in the system's own sans face, which every platform has: a family that the
    // platform lacks would come out in a serif face.
    void captionInTheSystemsSansFace()
    {
        frmSplash form;
        const QString family = QFontInfo(form.Label1->font()).family();
        QCOMPARE(family, QFontInfo(QGuiApplication::font()).family());
        const bool serif =
            (family.contains("Serif", Qt::CaseInsensitive) && !family.contains("Sans"))
            || QStringList{"Times New Roman", "Times", "Georgia", "Cambria", "Tinos"}.contains(family);
        QVERIFY2(!serif, qPrintable(family));
    }

    void captionFitsItsPlace()
    {
        frmSplash form;
        const QFontMetrics metrics(form.Label1->font());
        const QRect needed = metrics.boundingRect(form.Label1->text());
        QVERIFY2(needed.width() <= form.Label1->width(),
                 qPrintable(QString("caption needs %1 px").arg(needed.width())));
        QVERIFY(metrics.height() <= form.Label1->height());
    }

    void fiveLinesFrameTheForm()
    {
        frmSplash form;
        const std::array<QLine, 5> expected{QLine(0, 0, 312, 0), QLine(0, 80, 312, 80),
                                            QLine(0, 0, 0, 80), QLine(311, 0, 311, 80),
                                            QLine(312, 0, 312, 80)};
        QCOMPARE(form.lines(), expected);
        // The frame is visible: the form's corners are drawn in the text colour.
        const QImage image = form.grab().toImage();
        const QColor ink = form.palette().color(QPalette::WindowText);
        QCOMPARE(image.pixelColor(0, 0), ink);
        QCOMPARE(image.pixelColor(311, 40), ink);
        QCOMPARE(image.pixelColor(150, 80), ink);
        QVERIFY(image.pixelColor(20, 40) != ink);
    }

    // The host is contacted right after: the form must be on screen and painted before the event
    // loop ever runs.
    void showSplashPaintsAtOnce()
    {
        QVERIFY(!splashShown());
        showSplash();
        QVERIFY(splashShown());
        frmSplash* form = currentSplash();
        QVERIFY(form != nullptr);
        QVERIFY(form->painted());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(form->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(form->frameGeometry().center().y() - screen.center().y()) <= 1);
    }

    void unloadSplashDeletesTheForm()
    {
        showSplash();
        QPointer<frmSplash> form = currentSplash();
        unloadSplash();
        QVERIFY(form.isNull());
        QVERIFY(!splashShown());
        unloadSplash(); // nothing to unload: nothing happens
        QVERIFY(currentSplash() == nullptr);
    }
};

ORVALEN_TEST_GUI_MAIN(TestSplash)
#include "tst_Splash.moc"
