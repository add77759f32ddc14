/*
 * Shows the rows of an ImageListModel in a virtual list, which asks for text and picture as it
 * draws each row. ShowThumbnails adds a picture column in front, so ModelColumn translates column
 * numbers. The pictures sit in a fixed pool of image list slots that SlotFor hands out, reusing
 * the one drawn longest ago, and ThumbnailReady frees a slot when its thumbnail changes. slotOfId,
 * slotOrder, orderOfId and freeSlots describe that pool together and must change together. Pointer
 * and key events are taken from the child window that draws the rows.
 */
#include "main/catalogue_list_ctrl.h"

#include <wx/bitmap.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "main/image_list_model.h"
#include "thumbs/thumbnail_cache.h"
#include "thumbs/thumbnail_rules.h"

namespace {

// Enough for every row of a tall screen, with room to spare.
constexpr int kThumbnailSlots = 128;
// The list's grey with a lighter frame: the row has a picture to come.
constexpr unsigned char kPlaceholderFrame = 110;

// The image is created uncleared because the memset fills all of it.
wxImage GreySquare(int side) {
  wxImage square(side, side, false);
  std::memset(square.GetData(), kThumbnailGrey, static_cast<std::size_t>(side) * side * 3);
  return square;
}

wxBitmap Placeholder() {
  wxImage square = GreySquare(kListThumbnailSide);
  const int last = kListThumbnailSide - 1;
  // Draws the four sides of the frame at once, 4 pixels in from the edge: for a side of 48, `n`
  // runs from 4 to 43.
  for (int n = 4; n <= last - 4; ++n) {
    for (auto [x, y] : {std::pair{n, 4}, std::pair{n, last - 4}, std::pair{4, n}, std::pair{last - 4, n}}) {
      square.SetRGB(x, y, kPlaceholderFrame, kPlaceholderFrame, kPlaceholderFrame);
    }
  }
  return wxBitmap(square);
}

// `thumbnail` shrunk into the square, centred on the list's grey.
wxBitmap SquareOf(const wxImage& thumbnail) {
  const PixelSize size =
      FitInBox({thumbnail.GetWidth(), thumbnail.GetHeight()}, {kListThumbnailSide, kListThumbnailSide});
  const std::vector<unsigned char> small =
      ShrinkOnGrey({thumbnail.GetData(), nullptr, {thumbnail.GetWidth(), thumbnail.GetHeight()}}, size);
  wxImage square = GreySquare(kListThumbnailSide);
  // An empty result leaves the plain grey square. The copy relies on `size` fitting the square
  // both ways, or the offsets would turn negative. In a square of 48, a 48 × 32 picture starts at
  // left 0, top 8.
  if (!small.empty()) {
    const int left = (kListThumbnailSide - size.width) / 2;
    const int top = (kListThumbnailSide - size.height) / 2;
    unsigned char* pixels = square.GetData();
    for (int y = 0; y < size.height; ++y) {
      std::memcpy(pixels + (static_cast<std::size_t>(top + y) * kListThumbnailSide + left) * 3,
                  small.data() + static_cast<std::size_t>(y) * size.width * 3,
                  static_cast<std::size_t>(size.width) * 3);
    }
  }
  return wxBitmap(square);
}

}  // namespace

wxCatalogueListCtrl::wxCatalogueListCtrl(wxWindow* parent, wxWindowID id, const ImageListModel& model,
                                         const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : wxListCtrl(parent, id, pos, size, style | wxLC_REPORT | wxLC_VIRTUAL, wxDefaultValidator, name), model(model) {}

// The ready handler captures `this`, so it must be gone before the list is. The cache has to
// outlive the list, unless ShowThumbnails(nullptr) detached it earlier.
wxCatalogueListCtrl::~wxCatalogueListCtrl() {
  if (thumbnails) thumbnails->RemoveReadyHandler(readyToken);
  // The slots go before the base class does: it must not draw from them.
  SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void wxCatalogueListCtrl::ShowModelRows() {
  // Dropping the old rows first also drops their selection and focus.
  DeleteAllItems();
  SetItemCount(static_cast<long>(model.RowCount()));
  Refresh();
}

// Keeps selection and focus, unlike ShowModelRows. Both go by row number, so the rows already
// shown must have kept their places.
void wxCatalogueListCtrl::ShowMoreModelRows() {
  SetItemCount(static_cast<long>(model.RowCount()));
  Refresh();
}

// Null turns the thumbnails off. The list is told to let go of the image list before `slots` frees
// it, because SetImageList does not pass on ownership.
void wxCatalogueListCtrl::ShowThumbnails(ThumbnailCache* cache) {
  if (cache == thumbnails) return;
  if (thumbnails) {
    thumbnails->RemoveReadyHandler(readyToken);
    DeleteColumn(0);
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    slots.reset();
    slotOfId.clear();
    slotOrder.clear();
    orderOfId.clear();
    freeSlots.clear();
  }
  thumbnails = cache;
  if (thumbnails) {
    slots = std::make_unique<wxImageList>(kListThumbnailSide, kListThumbnailSide, false, kThumbnailSlots + 1);
    // Added first so that the placeholder is slot 0, the answer for any row whose picture is not
    // there yet.
    slots->Add(Placeholder());
    SetImageList(slots.get(), wxIMAGE_LIST_SMALL);
    InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, kListThumbnailSide + 8);
    readyToken = thumbnails->AddReadyHandler([this](int id) { ThumbnailReady(id); });
  }
  Refresh();
}

// With thumbnails shown, list column 3 is model column 2, and the picture column 0 becomes -1,
// which OnGetItemText answers with empty text.
int wxCatalogueListCtrl::ModelColumn(int column) const {
  const int modelColumn = column - (ShowsThumbnails() ? 1 : 0);
  return modelColumn >= 0 && modelColumn < ImageListModel::kColumnCount ? modelColumn : -1;
}

wxString wxCatalogueListCtrl::OnGetItemText(long item, long column) const {
  const int modelColumn = ModelColumn(static_cast<int>(column));
  if (item < 0 || modelColumn < 0) return wxString();
  std::string text = model.CellText(static_cast<std::size_t>(item), modelColumn);
  return wxString::FromUTF8(text.data(), text.size());
}

int wxCatalogueListCtrl::OnGetItemImage(long item) const {
  if (!thumbnails) return -1;
  const int id = model.RowId(static_cast<std::size_t>(std::max(item, 0L)));
  if (id == 0) return 0;
  return SlotFor(id);
}

int wxCatalogueListCtrl::SlotFor(int id) const {
  auto known = slotOfId.find(id);
  if (known != slotOfId.end()) {
    // splice moves the entry to the front without invalidating its iterator, so orderOfId stays
    // right.
    slotOrder.splice(slotOrder.begin(), slotOrder, orderOfId[id]);
    return known->second;
  }
  const wxImage* thumbnail = thumbnails->Find(id);
  // Slot 0 is not recorded for the id, so the next drawing asks the cache again.
  if (!thumbnail || !thumbnail->IsOk()) return 0;
  int slot = 0;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
    slots->Replace(slot, SquareOf(*thumbnail));
  } else if (slots->GetImageCount() <= kThumbnailSlots) {
    // The count includes the placeholder: at 128 images this adds slot 128, and at 129 the pool is
    // full.
    slot = slots->Add(SquareOf(*thumbnail));
  } else {
    // With the pool full and no free slot, every slot but the placeholder belongs to an id in
    // slotOrder, so back() has an entry to give.
    const int oldest = slotOrder.back();
    slot = slotOfId[oldest];
    slotOfId.erase(oldest);
    orderOfId.erase(oldest);
    slotOrder.pop_back();
    slots->Replace(slot, SquareOf(*thumbnail));
  }
  slotOrder.push_front(id);
  orderOfId[id] = slotOrder.begin();
  slotOfId[id] = slot;
  return slot;
}

void wxCatalogueListCtrl::ThumbnailReady(int id) {
  // What the slot showed may be stale: the thumbnail was made again.
  auto known = slotOfId.find(id);
  if (known != slotOfId.end()) {
    // The slot is put aside for reuse rather than removed from the image list, since removal would
    // shift the numbers of the slots after it. The list entry goes first, while orderOfId still
    // holds its iterator.
    slotOrder.erase(orderOfId[id]);
    orderOfId.erase(id);
    freeSlots.push_back(known->second);
    slotOfId.erase(known);
  }
  const long top = GetTopItem();
  // One row beyond the full page is included, as it may be partly visible. With top 10 and 20 rows
  // a page, rows 10 to 30 are checked; an empty list gives -1 and no pass.
  const long last = std::min<long>(GetItemCount() - 1, top + GetCountPerPage());
  for (long row = std::max(top, 0L); row <= last; ++row) {
    if (model.RowId(static_cast<std::size_t>(row)) == id) RefreshItem(row);
  }
}

void wxCatalogueListCtrl::SetFirstColumnHoverHandler(std::function<void(long, const wxPoint&)> handler) {
  // Read before the assignment, which would hide whether a handler was already there.
  const bool first = !firstColumnHover;
  firstColumnHover = std::move(handler);
  if (!first) return;
  // The rows are drawn by a child window of the list, which gets the
  // pointer's events.
  wxWindow* rows = RowsWindow();
  rows->Bind(wxEVT_MOTION, &wxCatalogueListCtrl::OnRowsMotion, this);
  rows->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
    // Row -1 tells the handler that the pointer is over no first-column cell.
    if (firstColumnHover) firstColumnHover(-1, wxPoint());
    event.Skip();
  });
}

void wxCatalogueListCtrl::OnRowsMotion(wxMouseEvent& event) {
  event.Skip();
  if (!firstColumnHover) return;
  // Screen coordinates link the two windows: the event's point is relative to the rows window,
  // while the cell's rectangle is compared in the list's own client area.
  const wxPoint screenPoint = RowsWindow()->ClientToScreen(event.GetPosition());
  int flags = 0;
  long row = HitTest(event.GetPosition(), flags);
  // The hit test names no column here: the first column's place does.
  wxRect firstColumn;
  if (row < 0 || !(flags & wxLIST_HITTEST_ONITEM) || !GetSubItemRect(row, 0, firstColumn) ||
      !firstColumn.Contains(ScreenToClient(screenPoint))) {
    row = -1;
  }
  firstColumnHover(row, screenPoint);
}

wxWindow* wxCatalogueListCtrl::RowsWindow() const {
  // The toolkit's own type of that window is not public, but the window
  // is one of the list's children.
  for (wxWindow* child : GetChildren()) {
    // Only addresses are compared, because the type of m_mainWin is incomplete here and cannot be
    // converted to wxWindow.
    if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin)) return child;
  }
  return const_cast<wxCatalogueListCtrl*>(this);
}

void wxCatalogueListCtrl::SetDeleteKeyHandler(std::function<void()> handler) {
  const bool first = !deleteKey;
  deleteKey = std::move(handler);
  if (!first) return;
  // Before the rows window's own handling, which knows nothing of Delete.
  RowsWindow()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    // A plain Delete ends here without Skip, so nothing else handles it. Combinations such as
    // Shift+Delete and all other keys go on to the list's usual handling.
    if ((code == WXK_DELETE || code == WXK_NUMPAD_DELETE) && !event.HasAnyModifiers() && deleteKey) {
      deleteKey();
      return;
    }
    event.Skip();
  });
}
