/*
 * Provides the labels for the system-audio and microphone inputs, with one Korean and English pair
 * for the on state and one for the off state.
 */
#include "ui/controlbar/AudioInputTexts.h"

#include "core/Localization.h"

using namespace Qt::StringLiterals;

QString systemAudioStateText(bool on) {
  return on ? ::tr(u"컴퓨터 소리"_s, u"System Audio"_s) : ::tr(u"소리 꺼짐"_s, u"Audio Off"_s);
}

QString micStateText(bool on) { return on ? ::tr(u"마이크 켜짐"_s, u"Mic On"_s) : ::tr(u"마이크 꺼짐"_s, u"Mic Off"_s); }
