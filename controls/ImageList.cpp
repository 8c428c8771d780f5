/*
 * Holds equal-sized images cut from a horizontal strip, and picks one of three such lists for a
 * control's drawing state. A CImageList takes its image size from its constructor, or else from
 * the first image added. CImageListCtrl shares ownership of its normal, hot and disabled lists and
 * takes its icon size from the normal one.
 */
#include "controls/ImageList.h"

#include <QPainter>
#include <stdexcept>

// The strip is converted to premultiplied ARGB once, then cut into width / imageWidth images of
// the strip's full height. Columns left over are dropped: a 100-pixel strip with imageWidth 24
// gives 4 images and ignores the last 4 columns.
std::shared_ptr<CImageList> CImageList::FromStrip(const QImage& strip, int imageWidth) {
  if (strip.isNull() || imageWidth <= 0 || strip.width() < imageWidth) return nullptr;
  const QImage rgba = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  auto list = std::make_shared<CImageList>(QSize(imageWidth, strip.height()));
  const int n = strip.width() / imageWidth;
  for (int i = 0; i < n; ++i)
    list->Add(QPixmap::fromImage(rgba.copy(i * imageWidth, 0, imageWidth, strip.height())));
  return list;
}

std::shared_ptr<CImageList> CImageList::LoadPng(const QString& path, int imageWidth) {
  QImage strip;
  // The format is forced to PNG, so a file in another format fails here and gives null.
  if (!strip.load(path, "PNG")) return nullptr;
  return FromStrip(strip, imageWidth);
}

const QPixmap& CImageList::GetImage(int i) const {
  if (i < 0 || i >= GetImageCount())
    throw std::invalid_argument("CImageList: image index out of range");
  return _images[size_t(i)];
}

int CImageList::Add(const QPixmap& image) {
  // Only a list created with an empty size takes its size from the first image added.
  if (_size.isEmpty()) _size = image.size();
  _images.push_back(image);
  return GetImageCount() - 1;
}

void CImageList::Draw(QPainter& p, int i, const QPoint& at) const {
  // Unlike GetImage, an index outside the list draws nothing instead of throwing.
  if (i >= 0 && i < GetImageCount()) p.drawPixmap(at, _images[size_t(i)]);
}

void CImageListCtrl::SetImageLists(std::shared_ptr<CImageList> normal,
                                   std::shared_ptr<CImageList> hot,
                                   std::shared_ptr<CImageList> disabled) {
  _normal = std::move(normal);
  _hot = std::move(hot);
  _disabled = std::move(disabled);
  // Without a normal list the icon size is 0x0, even when a hot or disabled list was given.
  _iconSize = _normal ? _normal->GetImageSize() : QSize(0, 0);
}

const CImageList* CImageListCtrl::GetImageList(bool a, bool b) const {
  if (b && _disabled) return _disabled.get();
  if (a && _hot) return _hot.get();
  return _normal.get();
}
