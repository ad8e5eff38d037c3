/*
 * Puts VCL behaviour on top of Qt Widgets: numeric colours resolved against the palette, side
 * alignment run by a QLayout, exceptions from event handlers turned into a callback, and a few
 * hand-painted controls. A child's alignment lives in a dynamic property on the child, and
 * AlignLayout reads it back on each pass, so setAlign writes the property before it touches the
 * layout. Resizing, showing or hiding an aligned child reaches the layout through an event filter
 * and invalidates it; the LayoutRequest that follows is what repaintPending can deliver early. The
 * painted controls keep TColor values and convert them while painting.
 */
#include "controls/vcl.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>

#include "controls/texts.h"

namespace vcl {

// A system colour is chosen by its low byte alone: clBtnShadow, 0x80000010, gives 16 and so the
// palette's Dark. A number without a case of its own falls back to the Window colour.
QColor toQColor(TColor c) {
  if (!isSystemColor(c)) return QColor(getRValue(c), getGValue(c), getBValue(c));
  const QPalette pal = QApplication::palette();
  switch (c & 0xFF) {
    case 5: return pal.color(QPalette::Active, QPalette::Base);
    case 8: return pal.color(QPalette::Active, QPalette::WindowText);
    case 13: return pal.color(QPalette::Active, QPalette::Highlight);
    case 14: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Active, QPalette::Button);
    case 16: return pal.color(QPalette::Active, QPalette::Dark);
    case 17: return pal.color(QPalette::Disabled, QPalette::WindowText);
    case 18: return pal.color(QPalette::Active, QPalette::ButtonText);
    case 20: return pal.color(QPalette::Active, QPalette::Light);
    default: return pal.color(QPalette::Active, QPalette::Window);
  }
}

// Alpha is dropped. The top bit stays clear, so the result can't be taken for a system colour.
TColor fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

// The flags are separate bits: Shift with the left button held gives 1 + 8 = 9.
TShiftState shiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons, bool doubleClick) {
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::AltModifier) s |= ssAlt;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  if (doubleClick) s |= ssDouble;
  return s;
}

// ---------------------------------------------------------------------------
// Alignment

namespace {
// Kept on the widget itself, so the side can be set before there is a parent or a layout to hold
// it.
const char* const kAlignProperty = "vclAlign";

// A control aligned before it has a parent is placed once it gets one.
class ParentWatcher : public QObject {
 public:
  // One watcher serves all waiting widgets, as it holds no state: the side wanted is read from the
  // widget's property.
  static ParentWatcher* get() {
    static ParentWatcher* watcher = new ParentWatcher;
    return watcher;
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::ParentChange) {
      // Only setAlign installs this filter, and only on widgets, so the cast holds.
      auto* w = static_cast<QWidget*>(o);
      if (w->parentWidget()) {
        // From here the parent's layout takes over, so the watcher steps down. A change to no
        // parent leaves it in place to wait for the next one.
        w->removeEventFilter(this);
        setAlign(w, align(w));
      }
    }
    return false;
  }
};
}  // namespace

void setAlign(QWidget* w, TAlign a) {
  if (!w) return;
  w->setProperty(kAlignProperty, static_cast<int>(a));
  QWidget* p = w->parentWidget();
  if (!p) {
    // Installing the same filter again doesn't add a second one, so repeated calls before
    // parenting are harmless. If the side goes back to alNone meanwhile, the watcher stays and its
    // later setAlign call finds nothing to place.
    if (a != alNone) w->installEventFilter(ParentWatcher::get());
    return;
  }
  // The cast gives null both for no layout and for a layout of another kind; the checks below tell
  // the two apart, since a widget can hold only one layout.
  auto* lay = qobject_cast<AlignLayout*>(p->layout());
  if (!lay) {
    if (a == alNone) return;
    if (p->layout()) {
      qWarning("vcl::setAlign: the parent already has a layout of another kind");
      return;
    }
    lay = new AlignLayout(p);
  }
  if (a == alNone)
    lay->removeAligned(w);
  else
    lay->addAligned(w);
}

// A missing property or a number outside the enum reads as alNone, so callers can switch on the
// result without checking it.
TAlign align(const QWidget* w) {
  if (!w) return alNone;
  const QVariant v = w->property(kAlignProperty);
  if (!v.isValid()) return alNone;
  const int i = v.toInt();
  return (i >= alNone && i <= alClient) ? static_cast<TAlign>(i) : alNone;
}

AlignLayout::AlignLayout(QWidget* parent) : QLayout(parent) {
  // A new layout would otherwise take its margins from the style and leave a gap round the aligned
  // children.
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
  // The parent's size is its own business, as with VCL alignment.
  setSizeConstraint(QLayout::SetNoConstraint);
}

AlignLayout::~AlignLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

// A widget already in the list keeps its place in the order even when its side changes. Its new
// side is picked up from the property by the pass that activate runs.
void AlignLayout::addAligned(QWidget* w) {
  for (QLayoutItem* item : items_)
    if (item->widget() == w) {
      // activate does nothing on a layout that still counts as up to date, so invalidate has to
      // come first.
      invalidate();
      activate();
      return;
    }
  addWidget(w);  // ends in addItem
  activate();
}

void AlignLayout::removeAligned(QWidget* w) {
  for (int i = 0; i < items_.size(); ++i)
    if (items_[i]->widget() == w) {
      // The item is only the layout's wrapper: deleting it leaves the widget with its parent and
      // its geometry as it was. invalidate then lets the siblings take over the room.
      delete takeAt(i);
      invalidate();
      return;
    }
}

void AlignLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  // The filter lets the layout notice a child that is resized, shown or hidden by other code.
  if (QWidget* w = item->widget()) w->installEventFilter(this);
  invalidate();
}

// Null past the end is part of QLayout's contract: code walking the items stops on it.
QLayoutItem* AlignLayout::itemAt(int index) const {
  return (index >= 0 && index < items_.size()) ? items_[index] : nullptr;
}

// The caller owns the item returned. The layout isn't invalidated here; removeAligned does that
// itself.
QLayoutItem* AlignLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* item = items_.takeAt(index);
  if (QWidget* w = item->widget()) w->removeEventFilter(this);
  return item;
}

int AlignLayout::count() const { return static_cast<int>(items_.size()); }

// Zero lets the parent shrink below what its children take; setGeometry copes with the lack of
// room.
QSize AlignLayout::minimumSize() const { return QSize(0, 0); }

Qt::Orientations AlignLayout::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }

// With a client of 100 x 50, a left child of 20 x 60 and a top child of 90 x 10, the size grows
// from 100 x 50 to 120 x 60 and then to 120 x 70, before margins.
QSize AlignLayout::sizeHint() const {
  // The size in which every aligned child gets its own size, built inside
  // out: client first, then the sides in reverse order of placement.
  auto visible = [](QLayoutItem* item) { return item->widget() && !item->widget()->isHidden(); };
  int w = 0, h = 0;
  // Client children all get the same rectangle, so the largest counts, not their sum.
  for (QLayoutItem* item : items_)
    if (visible(item) && vcl::align(item->widget()) == alClient) {
      w = std::max(w, item->widget()->width());
      h = std::max(h, item->widget()->height());
    }
  for (TAlign a : {alRight, alLeft})
    for (QLayoutItem* item : items_)
      if (visible(item) && vcl::align(item->widget()) == a) {
        w += item->widget()->width();
        h = std::max(h, item->widget()->height());
      }
  for (TAlign a : {alBottom, alTop})
    for (QLayoutItem* item : items_)
      if (visible(item) && vcl::align(item->widget()) == a) {
        h += item->widget()->height();
        w = std::max(w, item->widget()->width());
      }
  const QMargins m = contentsMargins();
  return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

// Each side child cuts its strip off the free rectangle and the next gets what is left. In 200 x
// 100, a top child 20 high takes the full width, a left child 50 wide then gets a height of 80,
// and the client gets 150 x 80 at (50, 20).
void AlignLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  const QMargins m = contentsMargins();
  int left = r.left() + m.left(), top = r.top() + m.top();
  // QRect::right() is the last pixel inside, one less than left + width, so the edges are worked
  // out from the width and height.
  int right = r.left() + r.width() - m.right();    // exclusive
  int bottom = r.top() + r.height() - m.bottom();  // exclusive
  // setGeometry on a child can send a Resize straight back into eventFilter; the flag keeps this
  // pass from invalidating its own result.
  placing_ = true;
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (QLayoutItem* item : items_) {
      QWidget* w = item->widget();
      // isHidden rather than !isVisible: a child whose window isn't shown yet must still be
      // placed.
      if (!w || w->isHidden() || vcl::align(w) != a) continue;
      // Side children may take more than there is. With a height of 30 and a top and a bottom
      // child of 20 each, top ends at 20 and bottom at 10, and the rest gets a height of 0, not
      // -10.
      const int rw = std::max(0, right - left), rh = std::max(0, bottom - top);
      QRect g;
      switch (a) {
        case alTop:
          g = QRect(left, top, rw, w->height());
          top += w->height();
          break;
        case alBottom:
          g = QRect(left, bottom - w->height(), rw, w->height());
          bottom -= w->height();
          break;
        case alLeft:
          g = QRect(left, top, w->width(), rh);
          left += w->width();
          break;
        case alRight:
          g = QRect(right - w->width(), top, w->width(), rh);
          right -= w->width();
          break;
        case alClient: g = QRect(left, top, rw, rh); break;
        case alNone: break;
      }
      w->setGeometry(g);
    }
  }
  placing_ = false;
}

bool AlignLayout::eventFilter(QObject* watched, QEvent* event) {
  // A child resized from outside keeps its new size along its side.
  if (!placing_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide))
    invalidate();
  return QLayout::eventFilter(watched, event);
}

void repaintPending() {
  // Layout goes first because moving widgets can ask for new painting, which the second call then
  // delivers. A null receiver means any object; other event types stay queued.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void scrollAlong(QAbstractScrollArea* area, QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // A horizontal movement wins when the event has both. A vertical one of -120 is sent on as
  // (-120, 0).
  const int along = delta.x() != 0 ? delta.x() : delta.y();
  QWheelEvent sideways(event->position(), event->globalPosition(), event->pixelDelta(), QPoint(along, 0),
                       event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source());
  QCoreApplication::sendEvent(area->horizontalScrollBar(), &sideways);
  // Accepted here so that the event doesn't go on to a parent that scrolls too.
  event->accept();
}

// ---------------------------------------------------------------------------
// Application

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() = default;

Application* Application::instance() { return dynamic_cast<Application*>(QCoreApplication::instance()); }

// Unlike repaintPending, this also delivers input and timers, so other handlers can run inside the
// caller.
void Application::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Application::Terminate() {
  // Set before the loops are told to end, so code resuming after a nested loop can see it. exit
  // does nothing while no loop runs, but the flag stays set.
  terminated_ = true;
  QCoreApplication::exit(0);
}

// With no OnException set, or when it throws, the message goes to stderr, so nothing escapes into
// notify from the handler.
void Application::handleException(QObject* receiver, const QString& message) {
  if (OnException) {
    try {
      OnException(receiver, message);
      return;
    } catch (...) {
      // The handler itself failed: fall through to the plain report.
    }
  }
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Qt doesn't support exceptions passing through its event loop, so they end here. Events sent
// directly with sendEvent come this way too: the innermost dispatch catches, and the sender
// carries on with a result of true.
bool Application::notify(QObject* receiver, QEvent* event) {
  QString message;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    // Its own text, "std::bad_alloc", tells a user nothing.
    message = texts::reporter::kOutOfMemory;
  } catch (const std::exception& e) {
    message = QString::fromLocal8Bit(e.what());
  } catch (...) {
    message = texts::reporter::kUnknownError;
  }
  // Outside the catch: the handler may run a modal loop of its own.
  handleException(receiver, message);
  // The handler ran, even if it failed: nobody else should take the event.
  return true;
}

// The first two lines stop a pixel short, so the top right and bottom left corners take the second
// colour. A 10 x 10 rectangle at (0, 0) comes back as 8 x 8 at (1, 1), ready for the next ring.
void frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  p.setPen(topLeft);
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(bottomRight);
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  r.adjust(1, 1, -1, -1);
}

}  // namespace vcl

// ---------------------------------------------------------------------------
// The strip scroll area

StripScrollArea::StripScrollArea(QWidget* parent) : QScrollArea(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScrollBar* vertical = verticalScrollBar();
  // Hiding the bar doesn't stop its value from changing, so any move is put back to 0. That
  // setValue signals again, and the test for 0 ends the recursion.
  connect(vertical, &QScrollBar::valueChanged, vertical, [vertical](int value) {
    if (value != 0) vertical->setValue(0);
  });
}

void StripScrollArea::setKeepContentHeight(bool keep) {
  keepContentHeight_ = keep;
  if (keep) fitHeight();
}

void StripScrollArea::fitHeight() {
  if (QWidget* content = widget()) content->resize(content->width(), viewport()->height());
}

bool StripScrollArea::viewportEvent(QEvent* event) {
  // Fitted before the base class handles the resize, so that it works out the scroll ranges from
  // the new content height.
  if (keepContentHeight_ && event->type() == QEvent::Resize) fitHeight();
  return QScrollArea::viewportEvent(event);
}

void StripScrollArea::wheelEvent(QWheelEvent* event) { vcl::scrollAlong(this, event); }

// ---------------------------------------------------------------------------
// The plain controls

namespace {

// bvNone leaves r as it is; the other cuts move it in by one, which clientMargins counts on.
void bevel(QPainter& p, QRect& r, BevelPanel::BevelCut cut) {
  if (cut == BevelPanel::bvNone) return;
  const QColor light = vcl::toQColor(vcl::clBtnHighlight), shadow = vcl::toQColor(vcl::clBtnShadow);
  if (cut == BevelPanel::bvLowered)
    vcl::frame3D(p, r, shadow, light);
  else
    vcl::frame3D(p, r, light, shadow);
}

}  // namespace

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent) {}

void BevelPanel::setCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  update();
}

void BevelPanel::setColor(vcl::TColor color) {
  if (color_ == color) return;
  color_ = color;
  update();
}

void BevelPanel::setFontColor(vcl::TColor color) {
  fontColor_ = color;
  update();
}

void BevelPanel::setBevelOuter(BevelCut bevel) {
  bevelOuter_ = bevel;
  fitLayout();
  update();
}

void BevelPanel::setBevelInner(BevelCut bevel) {
  bevelInner_ = bevel;
  fitLayout();
  update();
}

void BevelPanel::setBorderWidth(int width) {
  borderWidth_ = width;
  fitLayout();
  update();
}

QMargins BevelPanel::clientMargins() const {
  // Each bevel present counts as 1: a raised outer bevel, no inner one and a border of 2 give 3.
  // This must match what paintEvent takes off its rectangle, or children would cover the bevels.
  const int m = (bevelOuter_ != bvNone) + (bevelInner_ != bvNone) + borderWidth_;
  return QMargins(m, m, m, m);
}

void BevelPanel::fitLayout() {
  if (layout()) layout()->setContentsMargins(clientMargins());
}

bool BevelPanel::event(QEvent* event) {
  // The alignment layout comes with the first aligned child.
  if (event->type() == QEvent::LayoutRequest) fitLayout();
  return QWidget::event(event);
}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), vcl::toQColor(color_));
  QRect r = rect();
  bevel(p, r, bevelOuter_);
  r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
  bevel(p, r, bevelInner_);
  if (!caption_.isEmpty()) {
    p.setPen(vcl::toQColor(fontColor_));
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption_);
  }
}

FilledRect::FilledRect(QWidget* parent) : QWidget(parent) {}

void FilledRect::setBrushColor(vcl::TColor color) {
  brush_ = color;
  update();
}

void FilledRect::setPenColor(vcl::TColor color) {
  pen_ = color;
  update();
}

void FilledRect::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), vcl::toQColor(brush_));
  p.setPen(vcl::toQColor(pen_));
  // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height, so it
  // is made smaller to keep the right and bottom edges inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

Gauge::Gauge(QWidget* parent) : QWidget(parent) {}

// Computed in long long, so the difference and the product by 100 can't overflow an int. A range
// of 50 to 250 at 100 gives 50 * 100 / 200 = 25. The result isn't clamped, and an empty or
// reversed range counts as 0.
int Gauge::PercentDone() const {
  const long long span = (long long)max_ - min_;
  if (span <= 0) return 0;
  return int(((long long)progress_ - min_) * 100 / span);
}

void Gauge::changed(int percentBefore) {
  // repaint draws before it returns, so the bar moves even while a long operation keeps the event
  // loop waiting. On a range of 0 to 1000, going from 101 to 109 stays at 10 % and draws nothing.
  if (PercentDone() != percentBefore) repaint();
}

void Gauge::setMinValue(int value) {
  const int before = PercentDone();
  min_ = value;
  changed(before);
}

void Gauge::setMaxValue(int value) {
  const int before = PercentDone();
  max_ = value;
  changed(before);
}

void Gauge::setProgress(int value) {
  const int before = PercentDone();
  progress_ = value;
  changed(before);
}

void Gauge::setForeColor(vcl::TColor color) {
  foreColor_ = color;
  update();
}

void Gauge::setBackColor(vcl::TColor color) {
  backColor_ = color;
  update();
}

void Gauge::setColor(vcl::TColor color) {
  color_ = color;
  update();
}

void Gauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect outer = rect();
  p.setPen(vcl::toQColor(vcl::clBlack));
  p.drawRect(outer.adjusted(0, 0, -1, -1));
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  const QColor fore = vcl::toQColor(foreColor_), back = vcl::toQColor(backColor_);
  const int percent = std::clamp(PercentDone(), 0, 100);
  // The two parts share this edge and together cover the inside: at 33 %, a width of 200 splits
  // into 66 and 134.
  const int done = inner.width() * percent / 100;
  const QRect filled(inner.left(), inner.top(), done, inner.height());
  const QRect rest(inner.left() + done, inner.top(), inner.width() - done, inner.height());
  p.fillRect(rest, back);
  p.fillRect(filled, fore);
  // The percentage reads in the other colour where the bar runs under it.
  const QString text = QString::number(percent) + QLatin1Char('%');
  p.setFont(font());
  // Both passes draw the same text in the same place and only the clip differs, so a digit across
  // the bar's edge changes colour partway.
  p.setClipRect(rest);
  p.setPen(fore);
  p.drawText(inner, Qt::AlignCenter, text);
  p.setClipRect(filled);
  p.setPen(back);
  p.drawText(inner, Qt::AlignCenter, text);
}

PaletteImage::PaletteImage(QWidget* parent) : QWidget(parent), picture_(256, 1, QImage::Format_RGB32) {
  picture_.fill(Qt::black);
}

void PaletteImage::setPalette256(const lk::Palette& palette) {
  // Format_RGB32 holds one QRgb per pixel, which makes the cast valid. scanLine detaches the image
  // first, so copies taken from Picture() keep the old palette.
  auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(0));
  for (int i = 0; i < 256; ++i) line[i] = qRgb(palette[i].r, palette[i].g, palette[i].b);
  update();
}

void PaletteImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(rect(), picture_);
}
