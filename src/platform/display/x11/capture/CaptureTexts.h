#pragma once

#include <QString>

#include <cstdint>

// Why the screen cannot be captured, or why a capture ended, as the user
// reads it in a notice: in the interface language, without the X server's
// window numbers.
namespace CaptureTexts {

QString noDisplayVariable();
QString cannotConnect(const QString& display);
QString noSuchScreen(const QString& display, int screen);
QString connectionLost();
QString frameSizeRefused(int width, int height);
QString startedTwice();
QString badFrameInterval();
QString noTimerLeft();
QString pictureUnreadable();

QString displayMissing();
QString areaOutsideDisplay();
QString displayDisconnected();

QString windowMissing();
QString windowWithoutPicture();
QString windowPixelDepth(int bits);
QString windowNotOnScreen();
QString noComposite();
QString windowClosed();

}  // namespace CaptureTexts
