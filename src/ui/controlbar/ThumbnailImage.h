#pragma once

#include <QtQml/qqmlregistration.h>

#include <QImage>
#include <QQuickPaintedItem>

// A picture held as a QImage (a saved file's thumbnail), scaled to fill the
// item, centred and cropped, with rounded corners. Clipped by drawing, since
// the software renderer has no shader effects to mask with. Draws nothing
// for a null image.
class ThumbnailImage : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
  Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

 public:
  explicit ThumbnailImage(QQuickItem* parent = nullptr);

  QImage image() const { return image_; }
  void setImage(const QImage& image);
  qreal cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(qreal radius);

  void paint(QPainter* painter) override;

 signals:
  void imageChanged();
  void cornerRadiusChanged();

 private:
  QImage image_;
  qreal cornerRadius_ = 0;
};
