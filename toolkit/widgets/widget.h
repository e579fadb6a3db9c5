// The base of every control and container: state, hover and focus, the style, the value, and the
// binding through which the widget reports.
//
// A widget is set up in this order: BindControl, ApplyProperties, SetCallback; then, again whenever
// they change, SetValueRecord, SetValueKind, SetValueData, SetInputEnabled, SetState and
// RegisterFocusItem. An override of any of these calls its base first.
#pragma once

#include "toolkit/desktop/focus_list.h"
#include "toolkit/widgets/box_view.h"
#include "toolkit/widgets/slide.h"
#include "toolkit/widgets/widget_event.h"
#include "toolkit/widgets/widget_style.h"
#include "toolkit/widgets/widget_type.h"

namespace qx {

// Clear while a page slides or a drop-down is open, which a refresh of the values would disturb.
extern bool gTimedRefreshEnabled;

enum class ScrollEdge : uint8_t { Start, End };

class CWidget : public CBoxView {
 public:
  explicit CWidget(CViewElement* parent);
  ~CWidget() override;

  // The record is opaque to the toolkit; null is unbound.
  void BindControl(void* record) { record_ = record; }
  void* GetBoundControl() const { return record_; }
  void SetCallback(WidgetCallback callback) { callback_ = callback; }

  virtual void ApplyProperties(const PropertyList& properties);
  // A change made through this shows at the next UpdateVisualState.
  WidgetStyle& Style() { return style_; }
  const WidgetStyle& Style() const { return style_; }

  virtual void SetValueRecord(ValueRecord record) { valueRecord_ = std::move(record); }
  virtual void SetValueKind(VALUE_KIND kind) { valueKind_ = kind; }
  // Only the value bar heeds `size`, as its maximum.
  virtual void SetValueData(WidgetValue value, uint32_t size = 0);
  VALUE_KIND GetValueKind() const { return valueKind_; }
  const WidgetValue& GetValueData() const { return value_; }
  // Null unless the value record is a `Record`.
  template <typename Record>
  const Record* GetValueRecord() const {
    return std::get_if<Record>(&valueRecord_);
  }

  virtual void SetState(WIDGET_STATE state);
  WIDGET_STATE GetState() const { return state_; }
  bool IsNormal() const { return state_ == WIDGET_STATE::Normal; }
  void SetInputEnabled(bool enabled) { GetElement()->SetInputEnabled(enabled); }
  bool IsInputEnabled() const { return GetElement()->IsInputEnabled(); }
  void RegisterFocusItem();

  // The key that the desktop read last, which a widget's key action came from.
  static const KEY_RECORD& GetLastKeyRecord();
  static char16_t GetLastKeyChar() { return GetLastKeyRecord().character; }
  static uint16_t GetLastKeyScanCode() { return GetLastKeyRecord().scanCode; }

  // The focus list as a widget sees it: null when there is no such item.
  static CViewElement* QueryFocus(FocusQuery kind) { return CFocusList::GetInstance().Query(kind); }
  static void ReorderFocusItems(CFocusList::Elements elements) {
    CFocusList::GetInstance().Reorder(elements);
  }
  // Items that belong to this widget's element follow it in the list, and go with it.
  static void InsertFocusItems(CViewElement* anchor, CFocusList::Elements elements) {
    CFocusList::GetInstance().InsertAfter(anchor, elements);
  }
  static void RemoveFocusItems(CViewElement* anchor, CFocusList::Elements elements) {
    CFocusList::GetInstance().RemoveAfter(anchor, elements);
  }

  bool IsHovered() const { return hovered_; }
  bool IsFocused() const { return focused_; }
  bool IsHighlighted() const { return highlighted_; }
  // Some classes look grayed while this is on, though they still work.
  bool HasGrayedLook() const { return grayedLook_; }
  void SetGrayedLook(bool on) { grayedLook_ = on; }
  // Grayed comes before hover, and hover before focus.
  Look GetLook() const;

  // Gives the box the frame and fill colours of the look. The base never calls it itself.
  virtual void UpdateVisualState();

  // What a click or Enter does.
  virtual void Activate() {}

  // The element under which child widgets are made.
  virtual CViewElement* GetChildHost() const { return nullptr; }

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  // Sends a navigation key up to the enclosing container as a message.
  bool OnKeyAction(KEY_ACTION action) override;
  void OnNotify(Notify code) override;
  void RefreshElementFlag() override { highlighted_ = GetElement()->IsHighlighted(); }

 protected:
  bool HasCallback() const { return callback_ != nullptr; }
  bool IsBound() const { return record_ != nullptr; }
  // It has a callback, is bound and takes input.
  bool CanReport() const { return HasCallback() && IsBound() && IsInputEnabled(); }

  // Calls the callback, if there is one, and returns the value as the callback left it. The
  // callback may take this widget out of the tree, so a caller that goes on afterwards holds a
  // `Ref keepAlive(this)`, unless it runs inside an element event, which holds one already.
  WidgetValue Report(WIDGET_EVENT event, WidgetValue value = {});

  // Reports Activate when CanReport.
  void FireActivate(WidgetValue value = {});

  // Move `content` so that `child` lies `margin` pixels inside that edge of `viewport`.
  void ScrollIntoViewAnimated(CViewElement* content, const CViewElement* child,
                              const CViewElement* viewport, int margin, Orientation axis,
                              ScrollEdge edge);
  void ScrollIntoView(CViewElement* content, const CViewElement* child,
                      const CViewElement* viewport, int margin, ScrollEdge edge);

  // Scrolls `child` to whichever edge of the content element it sticks out of, if any.
  void Reveal(CViewElement* content, const CViewElement* child, int margin, Orientation axis);

  // Ends a running scroll at its destination, so that positions can be trusted.
  void FinishScroll() { scroll_.Finish(); }

  // For a widget that stops looking hovered without the pointer leaving, such as on focus loss.
  void ForgetHover() { hovered_ = false; }
  // For a widget whose focus look is moved by its container, without telling anyone.
  void ShowFocusLook(bool on) { focused_ = on; }

  // The height handler of the linear container and the fan-curve graph: the content element and
  // `host` take the widget's height less the insets.
  void FillContentHeight(CViewElement* host);

 private:
  friend class CClickHandler;

  static constexpr uint32_t kScrollMilliseconds = 100;

  void ApplyToElement(const PROPERTY_RECORD& record);

  WidgetStyle style_;
  WIDGET_STATE state_ = WIDGET_STATE::Normal;
  bool hovered_ = false;
  bool focused_ = false;
  bool highlighted_ = false;
  bool grayedLook_ = false;
  void* record_ = nullptr;
  WidgetCallback callback_ = nullptr;
  VALUE_KIND valueKind_ = VALUE_KIND::None;
  WidgetValue value_;
  ValueRecord valueRecord_;
  CSlide scroll_{kScrollMilliseconds, EaseInCubic};
};

}  // namespace qx
