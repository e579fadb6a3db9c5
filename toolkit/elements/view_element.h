// The node of the element tree: every rectangle that is drawn, hit, focused or laid out.
//
// A parent holds the reference that keeps a child alive, and an element owns its controller. A
// setter that changes nothing paints nothing and runs no layout; the four geometry setters still
// tell the owner and the listeners.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/key_action.h"
#include "toolkit/base/color.h"
#include "toolkit/base/geometry.h"
#include "toolkit/base/ref.h"
#include "toolkit/elements/child_index.h"
#include "toolkit/elements/layout_manager.h"
#include "toolkit/elements/notifications.h"
#include "toolkit/imaging/bitmap.h"
#include "toolkit/imaging/image_manager.h"

namespace qx {

class CElementController;
class CListenerNode;
class CSurface;

// Four rows (red, green, blue, alpha) of four multipliers and an offset.
using ColorMatrix = std::array<float, 20>;

enum class BlurStyle : uint8_t { Normal, Solid, Outer, Inner };

// The element that last took the focus.
extern Weak<CViewElement> gFocusedElement;

class CViewElement final : public CRefCounted {
 public:
  // The last child of `parent`, in its foreground colour. Its layout manager is not told.
  static CViewElement* Create(CViewElement* parent);
  static Ref<CViewElement> CreateRoot();

  // The tree. A later sibling is drawn over an earlier one.
  CViewElement* GetParent() const { return parent_; }
  CViewElement* GetFirstChild() const { return firstChild_; }
  CViewElement* GetLastChild() const { return lastChild_; }
  CViewElement* GetNextSibling() const { return nextSibling_; }
  CViewElement* GetPreviousSibling() const { return previousSibling_; }
  CElementController* GetOwner() const { return owner_; }
  CViewElement* AppendChild(CViewElement* child);  // Takes it from its parent, if it has one.
  void AddChild(CViewElement* child);              // Offers it to the layout manager.
  void RemoveChild(CViewElement* child);           // Destroys it, unless a Ref holds it.
  void MoveChildToEnd(CViewElement* child);
  void MoveChildToStart(CViewElement* child);
  // Links these children first, in this order; the others follow as they were.
  void ReorderChildren(std::span<CViewElement* const> order);
  void BringToFront();
  void SendToBack();
  uint32_t GetId() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }
  CViewElement* FindById(uint32_t id);

  // Geometry. The position counts from the position reference: the parent, or a sibling that is
  // the parent's child origin. The position on the screen is worked out when it is asked for, so
  // that moving an element costs the same however many descendants it carries.
  int GetX() const { return position_.x; }
  int GetY() const { return position_.y; }
  int GetWidth() const { return size_.width; }
  int GetHeight() const { return size_.height; }
  Size GetSize() const { return size_; }
  Point GetAbsolutePosition() const {
    if (placedAt_ != placements_) Place();
    return absolute_;
  }
  int GetAbsoluteX() const { return GetAbsolutePosition().x; }
  int GetAbsoluteY() const { return GetAbsolutePosition().y; }
  int GetRelativeX(const CViewElement* other) const {
    return other->GetAbsoluteX() - GetAbsoluteX();
  }
  int GetRelativeY(const CViewElement* other) const {
    return other->GetAbsoluteY() - GetAbsoluteY();
  }
  Rect GetBounds() const { return Rect::At(GetAbsolutePosition(), size_); }  // On the screen.
  bool ContainsPoint(int x, int y) const { return GetBounds().Contains(Point{x, y}); }
  bool IntersectsScreen() const;
  void SetX(int x);
  void SetY(int y);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetPosition(Point position);
  void SetSize(Size size);
  CViewElement* GetPositionReference() const { return positionReference_; }
  void SetPositionReference(CViewElement* reference);
  // Children appended from now on count their position from `origin`, unless they have their own.
  CViewElement* GetChildOrigin() const { return childOrigin_; }
  void SetChildOrigin(CViewElement* origin) { childOrigin_ = origin; }
  void SetOwnOrigin(bool on) { ownOrigin_ = on; }

  // Layout. Start and End keep the alignment offset from the parent's edge.
  CLayoutManager* GetLayoutManager() const { return layoutManager_; }
  void SetLayoutManager(Ref<CLayoutManager> manager);
  void RunLayout();
  void OnChildGeometryChanged(bool relayout);
  void FitToChildren();
  void ApplyAlignment();
  Alignment GetHorizontalAlignment() const { return horizontalAlignment_; }
  Alignment GetVerticalAlignment() const { return verticalAlignment_; }
  void SetHorizontalAlignment(Alignment alignment);
  void SetVerticalAlignment(Alignment alignment);
  int GetAlignmentOffsetX() const { return alignmentOffset_.x; }
  int GetAlignmentOffsetY() const { return alignmentOffset_.y; }
  void SetAlignmentOffsetX(int offset) { alignmentOffset_.x = offset; }
  void SetAlignmentOffsetY(int offset) { alignmentOffset_.y = offset; }
  bool FitsBoth() const { return fitBoth_; }
  bool FitsWidth() const { return fitWidth_; }
  bool FitsHeight() const { return fitHeight_; }
  void SetFitBoth(bool on) { fitBoth_ = on; }
  void SetFitWidth(bool on) { fitWidth_ = on; }
  void SetFitHeight(bool on) { fitHeight_ = on; }
  // Both are added to a width that is fitted to the children.
  int GetLeftPadding() const { return leftPadding_; }
  int GetRightPadding() const { return rightPadding_; }
  void SetLeftPadding(int padding) { leftPadding_ = padding; }
  void SetRightPadding(int padding) { rightPadding_ = padding; }
  bool IsExcludedFromLayout() const { return excludedFromLayout_; }
  void SetExcludedFromLayout(bool on) { excludedFromLayout_ = on; }
  CViewElement* GetScrollParent() const;
  // The children that reach the rows from `top` to `bottom` of the screen, edges included, found
  // by position in a long list. The run may hold others too.
  CChildIndex::Run FindChildren(int top, int bottom) {
    return childIndex_.Find(*this, top, bottom);
  }
  void KeepInsideScrollParent();
  void SetKeepInsideScrollParent(bool on) { keepInsideScrollParent_ = on; }

  // The look. Only an element that has content paints itself; setting a colour gives it content.
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  bool HasContent() const { return hasContent_; }
  void SetHasContent(bool on) { hasContent_ = on; }
  Color GetBackgroundColor() const { return backgroundColor_; }
  Color GetForegroundColor() const { return foregroundColor_; }
  void SetBackgroundColor(Color color);
  void SetForegroundColor(Color color);
  uint8_t GetAlpha() const { return alpha_; }
  uint8_t GetEffectiveAlpha() const;
  void SetAlpha(uint8_t alpha);
  bool ClipsChildren() const { return clipChildren_; }
  void SetClipChildren(bool on);
  int GetRotation() const { return rotation_; }  // Whole degrees, clockwise.
  Point GetPivot() const { return pivot_; }
  void SetRotation(int degrees);
  void SetPivotX(int x);
  void SetPivotY(int y);
  float GetScale() const { return scale_; }
  void SetScale(float scale);
  // The three layers that a box view paints.
  bool HasBoxShadow() const { return boxShadow_; }
  bool HasBoxOutline() const { return boxOutline_; }
  bool HasBoxFill() const { return boxFill_; }
  void SetBoxShadow(bool on) { SetContentFlag(boxShadow_, on); }
  void SetBoxOutline(bool on) { SetContentFlag(boxOutline_, on); }
  void SetBoxFill(bool on) { SetContentFlag(boxFill_, on); }
  // While it is on, the dirty area reaches this far beyond the bounds.
  void SetShadowExtentOn(bool on);
  void SetShadowExtent(int extent);
  BlurStyle GetTextBlurStyle() const { return textBlurStyle_; }
  void SetTextBlurStyle(BlurStyle style) { textBlurStyle_ = style; }
  void SetColorMatrix(const ColorMatrix& matrix);
  void SetColorMatrixOn(bool on);
  const ColorMatrix* GetActiveColorMatrix() const;
  bool HasBackdropBlur() const { return backdropBlur_; }
  void SetBackdropBlur(bool on);
  bool FlattensSubtree() const { return flattenSubtree_; }
  void SetFlattenSubtree(bool on);
  void SetOpaqueSurface(bool on) { opaqueSurface_ = on; }
  void SetKeepSurfaceContents(bool on) { keepSurfaceContents_ = on; }

  // The picture, stretched over the element while draw image is on. Null is no picture.
  CBitmap* GetImage() const { return image_; }
  Size GetImageSize() const { return image_ ? image_->GetSize() : Size{}; }
  void SetImage(Ref<CBitmap> image);
  void SetImageById(PictureId picture);
  void SetImageById(const EFI_GUID& packageOrFile, uint16_t number);
  void SetImageByPath(std::string_view path);
  void SetImageFromPixels(ByteView pixels, const EFI_GUID& key);  // Of the element's own size.
  bool DrawsImage() const { return drawImage_; }
  void SetDrawImage(bool on) { SetContentFlag(drawImage_, on); }

  // Repainting. MarkDirty has the surface painted again; Invalidate has it composed again.
  void MarkDirty();
  void Invalidate();
  void RequestLayout();
  bool IsDirty() const { return dirty_; }
  void Render();
  CSurface* GetSurface() const { return surface_.get(); }
  void DropSurface();
  std::span<Pixel32> LockPixels();  // Empty when there is no memory.
  void DropFlattened() { flattened_ = nullptr; }
  // The part of the screen that this element and its descendants can paint, before its rotation.
  Rect GetSubtreeBounds() const;
  Rect GetRotatedBounds(const Rect& area) const;

  // Input and focus.
  bool IsInputEnabled() const { return inputEnabled_; }
  bool IsActive() const { return active_; }
  bool AcceptsPointer() const { return acceptsPointer_; }
  bool ForwardsKeys() const { return keyForwarding_; }
  void SetInputEnabled(bool on) { inputEnabled_ = on; }
  void SetActive(bool on) { active_ = on; }
  void SetAcceptsPointer(bool on) { acceptsPointer_ = on; }
  // The pointer passes through the element and its descendants, as if they were not shown.
  bool PassesPointer() const { return passesPointer_; }
  void SetPassesPointer(bool on) { passesPointer_ = on; }
  // While this element has the focus, keys go first to the focus item after it.
  void SetKeyForwarding(bool on) { keyForwarding_ = on; }
  CViewElement* HitTest(int x, int y, bool acceptingOnly);
  bool IsFocusable() const { return visible_ && owner_ && inputEnabled_ && active_; }
  static CViewElement* NextFocusable(CViewElement* start);
  static CViewElement* PreviousFocusable(CViewElement* start);
  CViewElement* GetRememberedChild() const { return rememberedChild_; }
  void SetRememberedChild(CViewElement* child) { rememberedChild_ = child; }
  bool MarksRememberedPath() const { return markRememberedPath_; }
  void SetMarkRememberedPath(bool on) { markRememberedPath_ = on; }
  CViewElement* GetHighlightedDescendant() const { return highlightedDescendant_; }
  bool IsHighlighted() const { return highlighted_; }
  void SetHighlighted(bool on) { highlighted_ = on; }
  void UpdateHighlight();

  // Events for the owner. The first five go to the parent when there is no owner.
  void OnLeftDown(const PointerEvent& event);
  void OnLeftUp(const PointerEvent& event);
  void OnOtherReleased(const PointerEvent& event);
  void OnPointerEnter(const PointerEvent& event);
  void OnPointerLeave(const PointerEvent& event);
  void OnClick(const PointerEvent& event);
  void OnThirdButton(const PointerEvent& event);
  void OnDragMove(const PointerEvent& event);
  bool OnKey(KEY_ACTION action);
  void OnTimer(uint32_t argument);
  void SetFocus();  // Only tells the owner; CDesktop::SetFocus moves the focus.
  void KillFocus();
  void PostNotify(Notify code);       // To the owner.
  void BroadcastNotify(Notify code);  // To the owners in this whole subtree.
  void SendMessage(Notify code);      // To the nearest ancestor that has an owner.

  // The element only watches a listener; one that is destroyed needs no removing.
  void AddListener(CListenerNode* node, ChangeMask mask);
  void RemoveListener(CListenerNode* node);
  void FireListeners(ChangeMask mask);

 private:
  friend class CElementController;
  friend class CLayerList;

  struct Listener {
    Weak<CListenerNode> node;
    ChangeMask mask;
  };

  using PointerHandler = void (CElementController::*)(const PointerEvent&);
  using OwnerCall = void (CElementController::*)();

  CViewElement();
  ~CViewElement() override;

  void SetParent(CViewElement* parent);
  void LinkAfter(CViewElement* child, CViewElement* previous);
  void Unlink(CViewElement* child);
  void MoveChildAfter(CViewElement* child, CViewElement* previous);
  // The element after `node` in a depth-first walk of this subtree, or null.
  CViewElement* NextInSubtree(const CViewElement* node, bool descend = true) const;

  void Move(int& coordinate, int value, ChangeMask change, OwnerCall tell);
  void Resize(int& extent, int value, ChangeMask change, OwnerCall tell);
  void Place() const;
  bool PlaceSubtree();
  CViewElement* MovingSubtree();
  void ShowMoved();
  void AlignInParent();
  void Relayout();
  void TellParentOfGeometry();

  template <typename T>
  void Recompose(T& property, T value);
  void SetContentFlag(bool& flag, bool on);
  bool IsShown() const;
  void InvalidateSubtree();
  Rect InvalidSubtreeArea() const;
  Rect MeasureSubtree() const;
  void ForgetSubtreeExtent();
  void DropFlattenedUpwards();
  void RenderWhatCameIntoView();
  // `swung`: a rotated ancestor can swing onto the screen what by its position lies outside it.
  bool CameIntoView(bool swung);
  void RenderSubtree(bool swung);
  bool IsCulled(bool swung);
  CChildIndex::Run ChildrenToVisit(bool swung);
  void MarkPlaceInParentChanged();
  void Paint();
  void EnsureSurface();
  void NoteSurfaceUpwards();

  void TellOwner(OwnerCall call);
  void GiveToOwner(PointerHandler handler, const PointerEvent& event);
  CViewElement* NearestWithOwner();
  void ChangeHighlighted(bool on);

  CViewElement* parent_ = nullptr;
  CViewElement* firstChild_ = nullptr;
  CViewElement* lastChild_ = nullptr;
  CViewElement* nextSibling_ = nullptr;
  CViewElement* previousSibling_ = nullptr;
  CElementController* owner_ = nullptr;
  uint32_t id_ = 0;

  // Counts the changes of any element's position or position reference.
  static uint64_t placements_;

  Point position_;
  mutable Point absolute_;
  mutable uint64_t placedAt_ = 0;  // The count of changes for which `absolute_` was worked out.
  Size size_;
  Weak<CViewElement> positionReference_;
  Weak<CViewElement> childOrigin_;
  bool ownOrigin_ = false;

  Ref<CLayoutManager> layoutManager_;
  Point alignmentOffset_;
  int leftPadding_ = 0;
  int rightPadding_ = 0;
  Alignment horizontalAlignment_ = Alignment::None;
  Alignment verticalAlignment_ = Alignment::None;
  bool fitBoth_ = false;
  bool fitWidth_ = false;
  bool fitHeight_ = false;
  bool excludedFromLayout_ = false;
  bool keepInsideScrollParent_ = false;
  bool layoutRunning_ = false;
  bool layoutOutdated_ = false;

  Color backgroundColor_ = kTransparent;
  Color foregroundColor_ = kTransparent;
  int rotation_ = 0;
  Point pivot_;
  float scale_ = 1;
  int shadowExtent_ = 0;
  std::unique_ptr<ColorMatrix> colorMatrix_;
  Ref<CBitmap> image_;
  uint8_t alpha_ = kOpaque;
  BlurStyle textBlurStyle_ = BlurStyle::Normal;
  bool visible_ = true;
  bool hasContent_ = false;
  bool clipChildren_ = false;
  bool boxShadow_ = false;
  bool boxOutline_ = true;
  bool boxFill_ = true;
  bool shadowExtentOn_ = false;
  bool colorMatrixOn_ = false;
  bool backdropBlur_ = false;
  bool flattenSubtree_ = false;
  bool drawImage_ = false;

  std::unique_ptr<CSurface> surface_;
  Ref<CBitmap> flattened_;
  bool dirty_ = false;
  bool subtreeHasSurfaces_ = false;
  // What GetSubtreeBounds gives, from the element's own position. An ancestor whose extent depends
  // on a descendant's is known only while that descendant's is.
  mutable Rect subtreeExtent_;
  mutable bool subtreeExtentKnown_ = false;
  CChildIndex childIndex_;
  bool opaqueSurface_ = false;
  bool keepSurfaceContents_ = false;

  Weak<CViewElement> rememberedChild_;
  Weak<CViewElement> highlightedDescendant_;
  bool inputEnabled_ = false;
  bool active_ = false;
  bool acceptsPointer_ = false;
  bool passesPointer_ = false;
  bool keyForwarding_ = false;
  bool markRememberedPath_ = false;
  bool highlighted_ = false;

  std::vector<Listener> listeners_;
};

}  // namespace qx
