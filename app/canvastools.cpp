/*
 * Turns mouse gestures on the glyph canvas into edits for the caller to run. Each press, drag or
 * release reads the ToolDrag kept by the caller and either returns a ToolEdit, whose lambda draws
 * on the state it is given, or works on the ToolHost alone and returns nothing. The lambdas
 * capture by value, so an edit does not depend on the drag or the host afterwards.
 */
#include "app/canvastools.h"

#include "app/glypheditortexts.h"

namespace editor = texts::editor;

std::optional<ToolEdit> PencilTool::press(ToolHost& host, ToolDrag& drag) {
  // Stored in the drag, not only in the edit: drag() tests this number and passes it on so its
  // steps merge with this one.
  drag.stroke = host.newStroke();
  const std::size_t glyph = drag.glyph;
  const lk::Point p = drag.start;
  const std::uint8_t entry = host.entryFor(drag.button);
  return ToolEdit{editor::kStroke, [=](lk::ConversionState& s) { return lk::drawLine(s, glyph, p, p, entry); },
                  drag.stroke};
}

// Only a stroke the pencil began goes on: the tool may have changed by its
// key while the mouse was down.
std::optional<ToolEdit> PencilTool::drag(ToolHost& host, const ToolDrag& drag, lk::Point p) {
  if (drag.stroke == 0) return std::nullopt;
  const std::size_t glyph = drag.glyph;
  // The segment starts at the last position, not at the press, which bridges the pixels a fast
  // mouse skips between two events.
  const lk::Point from = drag.last;
  const std::uint8_t entry = host.entryFor(drag.button);
  return ToolEdit{editor::kStroke, [=](lk::ConversionState& s) { return lk::drawLine(s, glyph, from, p, entry); },
                  drag.stroke};
}

std::optional<ToolEdit> EyedropperTool::press(ToolHost& host, ToolDrag& drag) {
  host.pick(drag.start, drag.button);
  return std::nullopt;
}

std::optional<ToolEdit> EyedropperTool::drag(ToolHost& host, const ToolDrag& drag, lk::Point p) {
  if (drag.pressedBy == this) host.pick(p, drag.button);
  return std::nullopt;
}

std::optional<ToolEdit> FloodFillTool::press(ToolHost& host, ToolDrag& drag) {
  const std::size_t glyph = drag.glyph;
  const lk::Point p = drag.start;
  const std::uint8_t entry = host.entryFor(drag.button);
  // Without a stroke number the edit keeps 0, so two fills stay two undo steps.
  return ToolEdit{editor::kFloodFill, [=](lk::ConversionState& s) { return lk::floodFill(s, glyph, p, entry); }};
}

std::optional<ToolEdit> RectangleTool::press(ToolHost& host, ToolDrag& drag) {
  host.setPreview(QRect(QPoint(drag.start.x, drag.start.y), QPoint(drag.start.x, drag.start.y)));
  return std::nullopt;
}

std::optional<ToolEdit> RectangleTool::drag(ToolHost& host, const ToolDrag& drag, lk::Point p) {
  host.setPreview(QRect(QPoint(drag.start.x, drag.start.y), QPoint(p.x, p.y)).normalized());
  return std::nullopt;
}

std::optional<ToolEdit> RectangleTool::release(ToolHost& host, const ToolDrag& drag, lk::Point p) {
  host.setPreview(std::nullopt);
  const std::size_t glyph = drag.glyph;
  const lk::Point corner = drag.start;
  const std::uint8_t entry = host.entryFor(drag.button);
  return ToolEdit{editor::kRectangle,
                  [=](lk::ConversionState& s) { return lk::fillRectangle(s, glyph, corner, p, entry); }};
}

std::optional<ToolEdit> SelectTool::press(ToolHost& host, ToolDrag& drag) {
  host.select(drag.glyph, lk::rectBetween(drag.start, drag.start));
  return std::nullopt;
}

std::optional<ToolEdit> SelectTool::drag(ToolHost& host, const ToolDrag& drag, lk::Point p) {
  if (drag.pressedBy == this) host.select(drag.glyph, lk::rectBetween(drag.start, p));
  return std::nullopt;
}

std::optional<ToolEdit> SelectTool::release(ToolHost& host, const ToolDrag& drag, lk::Point p) {
  // A release on the starting pixel counts as a click, even if the mouse went elsewhere in
  // between, so a drag cannot end with a selection of that one pixel.
  if (drag.pressedBy == this)
    host.select(drag.glyph, p == drag.start ? std::nullopt : std::optional(lk::rectBetween(drag.start, p)));
  return std::nullopt;
}
