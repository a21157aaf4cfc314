#pragma once

class CompositingWatch;
class PanelStack;
class QQmlEngine;
class ScreenList;

// What every floating panel of the shell is made with: the QML engine of the
// views, the compositing state, the stack that keeps the panels in order,
// and the screens they are placed on.
struct PanelEnvironment {
  QQmlEngine& engine;
  CompositingWatch& compositing;
  PanelStack& stack;
  ScreenList& screens;
};
