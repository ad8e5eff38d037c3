#pragma once
// The tools of the glyph editor's canvas, one class each behind one
// interface: a press, a drag and a release each give an edit to make, or
// nothing. The editor makes the edits through the document; a tool sees the
// editor only as a ToolHost.

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

#include "app/fontdocument.h"
#include "core/edit.h"

// What a tool may read and show of the editor.
class ToolHost {
 public:
  virtual ~ToolHost() = default;
  virtual const lk::ConversionState& state() const = 0;
  // The palette entry a mouse button paints with.
  virtual std::uint8_t entryFor(Qt::MouseButton button) const = 0;
  // Takes the entry under the point as the button's.
  virtual void pick(lk::Point p, Qt::MouseButton button) = 0;
  // An outline over the strip, in strip pixels; none clears it.
  virtual void setPreview(std::optional<QRect> stripRect) = 0;
  // Selects a rectangle of the glyph (the part inside it); none drops the selection.
  virtual void select(std::size_t glyph, std::optional<lk::PixelRect> rect) = 0;
  // A number for the undo steps of one stroke, new for each stroke.
  virtual int newStroke() = 0;
};

class CanvasTool;

// The drag in progress on the canvas, from the press on.
struct ToolDrag {
  Qt::MouseButton button = Qt::NoButton;
  std::size_t glyph = 0;
  lk::Point start, last;
  const CanvasTool* pressedBy = nullptr;
  int stroke = 0;  // the pencil's, else 0
};

// An edit a tool asks for: one undo step named `text`; the steps of one
// stroke (a number other than 0) merge.
struct ToolEdit {
  QString text;
  FontDocument::EditOperation operation;
  int stroke = 0;
};

class CanvasTool {
 public:
  virtual ~CanvasTool() = default;
  // Whether a press off the glyphs or on the numbers band reaches the tool;
  // for the others such a press only picks the glyph.
  virtual bool pressesAnywhere() const { return false; }
  // Whether the press starts a drag that the drags and the release follow.
  virtual bool drags() const { return true; }
  virtual std::optional<ToolEdit> press(ToolHost& host, ToolDrag& drag) = 0;
  virtual std::optional<ToolEdit> drag(ToolHost&, const ToolDrag&, lk::Point) { return std::nullopt; }
  virtual std::optional<ToolEdit> release(ToolHost&, const ToolDrag&, lk::Point) { return std::nullopt; }
};

// Draws lines of pixels from one mouse position to the next: one step per stroke.
class PencilTool : public CanvasTool {
 public:
  std::optional<ToolEdit> press(ToolHost& host, ToolDrag& drag) override;
  std::optional<ToolEdit> drag(ToolHost& host, const ToolDrag& drag, lk::Point p) override;
};

// Takes the entry under the mouse as the button's, while the mouse is down.
class EyedropperTool : public CanvasTool {
 public:
  bool pressesAnywhere() const override { return true; }
  std::optional<ToolEdit> press(ToolHost& host, ToolDrag& drag) override;
  std::optional<ToolEdit> drag(ToolHost& host, const ToolDrag& drag, lk::Point p) override;
};

// Fills the area of one entry around the press.
class FloodFillTool : public CanvasTool {
 public:
  bool drags() const override { return false; }
  std::optional<ToolEdit> press(ToolHost& host, ToolDrag& drag) override;
};

// Fills the rectangle from the press to the release, outlined meanwhile.
class RectangleTool : public CanvasTool {
 public:
  std::optional<ToolEdit> press(ToolHost& host, ToolDrag& drag) override;
  std::optional<ToolEdit> drag(ToolHost& host, const ToolDrag& drag, lk::Point p) override;
  std::optional<ToolEdit> release(ToolHost& host, const ToolDrag& drag, lk::Point p) override;
};

// Selects the rectangle from the press to the release; a click drops the
// selection. A drag of the selection's pixels is the editor's, as the
// floating pixels of a paste are.
class SelectTool : public CanvasTool {
 public:
  std::optional<ToolEdit> press(ToolHost& host, ToolDrag& drag) override;
  std::optional<ToolEdit> drag(ToolHost& host, const ToolDrag& drag, lk::Point p) override;
  std::optional<ToolEdit> release(ToolHost& host, const ToolDrag& drag, lk::Point p) override;
};
