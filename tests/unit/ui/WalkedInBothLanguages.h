#pragma once

// A view fixture whose window is walked as a screen reader walks it, once in
// each interface language.
#include "AccessibilityAudit.h"
#include "core/Localization.h"

#include <gtest/gtest.h>

#include <string>

template <class Fixture>
class WalkedInBothLanguages : public Fixture, public ::testing::WithParamInterface<AppLanguage> {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    this->model->preferences().setLanguage(this->GetParam());
  }
  // What the walker finds wrong in the window, one line each.
  std::string faults() { return AccessibilityAudit::faults(this->view.get()).join(u'\n').toStdString(); }
};

inline auto bothLanguages() { return ::testing::Values(AppLanguage::ko, AppLanguage::en); }
inline std::string languageName(const ::testing::TestParamInfo<AppLanguage>& info) {
  return info.param == AppLanguage::ko ? "Korean" : "English";
}
