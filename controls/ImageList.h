// Image lists: rows of equal images with alpha, cut from RGBA PNG strips (the strip's
// width divided by the image width gives the count), and the three lists (normal, hot,
// disabled) that a control draws its states from.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <memory>
#include <vector>

class QPainter;

class CImageList {
 public:
  explicit CImageList(QSize size = QSize()) : _size(size) {}

  // The images of a strip of the given image width; null when the strip is empty or
  // narrower than one image.
  static std::shared_ptr<CImageList> FromStrip(const QImage& strip, int imageWidth);
  // A PNG strip from a file or a Qt resource path; null when it cannot be read.
  static std::shared_ptr<CImageList> LoadPng(const QString& path, int imageWidth);

  int GetImageCount() const { return int(_images.size()); }
  QSize GetImageSize() const { return _size; }
  // std::invalid_argument outside the list.
  const QPixmap& GetImage(int i) const;
  int Add(const QPixmap& image);
  void Draw(QPainter& p, int i, const QPoint& at) const;

 private:
  QSize _size;
  std::vector<QPixmap> _images;
};

// The normal, hot and disabled lists of a control.
class CImageListCtrl {
 public:
  void SetImageLists(std::shared_ptr<CImageList> normal, std::shared_ptr<CImageList> hot,
                     std::shared_ptr<CImageList> disabled);
  // The disabled list when b and it exists, else the hot list when a and it exists, else
  // the normal list.
  const CImageList* GetImageList(bool a, bool b) const;
  const CImageList* GetNormalList() const { return _normal.get(); }
  QSize GetIconSize() const { return _iconSize; }

 private:
  std::shared_ptr<CImageList> _normal, _hot, _disabled;
  QSize _iconSize{0, 0};
};
