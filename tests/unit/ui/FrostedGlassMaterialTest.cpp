#include "ViewFixture.h"

using namespace Qt::StringLiterals;

namespace {

// A window that says whether a compositing manager blends it, as the
// floating panels do.
class BlendedWindow : public QQuickView {
  Q_OBJECT
  Q_PROPERTY(bool translucent READ translucent CONSTANT)

 public:
  explicit BlendedWindow(bool translucent) : translucent_(translucent) {}
  bool translucent() const { return translucent_; }

 private:
  const bool translucent_;
};

class FrostedGlassMaterialTest : public ViewFixture {
 protected:
  // The material's fill in a window that is or is not blended.
  QColor fillIn(std::unique_ptr<QQuickView> window) {
    window->engine()->addImportPath(u"qrc:/"_s);
    window->setSource(QUrl(u"qrc:/Brivora/Ui/FrostedGlassMaterial.qml"_s));
    EXPECT_EQ(window->status(), QQuickView::Ready);
    window->resize(80, 40);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QColor fill = colour(window->rootObject());
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return fill;
  }
};

TEST_F(FrostedGlassMaterialTest, TheGlassIsTranslucentOnlyWhereItIsBlendedAndNeverBlack) {
  const QColor blended = fillIn(std::make_unique<BlendedWindow>(true));
  const QColor unblended = fillIn(std::make_unique<BlendedWindow>(false));
  const QColor plain = fillIn(std::make_unique<QQuickView>());
  EXPECT_LT(blended.alphaF(), 1);
  EXPECT_GT(blended.alphaF(), 0.5);
  for (const QColor& opaque : {unblended, plain}) {
    EXPECT_DOUBLE_EQ(opaque.alphaF(), 1);
    // The same dark colour, only opaque; not black.
    EXPECT_EQ(opaque.rgb(), blended.rgb());
    EXPECT_GT(opaque.lightness(), 20);
  }
}

}  // namespace

#include "FrostedGlassMaterialTest.moc"
