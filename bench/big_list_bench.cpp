// The main window's list on large catalogues, in a real window: how long a
// Search, a column sort, a jump to the end and a scroll step take until the
// rows they bring are painted. Each figure is the median of seven runs, the
// operations taking turns so that a busy machine slows them alike.

#include "big_list_bench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/skyfolio_app.h"
#include "bench_catalogue.h"
#include "controls/escaped_text_ctrl.h"
#include "db/app_settings.h"
#include "main/filter_clause.h"
#include "main/image_list_model.h"
#include "main/main_frame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Runs the event loop until the rows have been painted and the list holds
// all its ids (or a minute has passed): the paint comes from the display
// server, so nothing short of the loop brings it.
bool rowsWerePainted = false;

void PaintNow(MainFrame* frame) {
  const Clock::time_point deadline = Clock::now() + std::chrono::minutes(1);
  while ((!rowsWerePainted || frame->ListModel().HasMoreRows()) && Clock::now() < deadline) {
    wxTheApp->Yield(true);
  }
  if (Clock::now() >= deadline) {
    std::fprintf(stderr, "the list did not settle: painted %d, more rows %d, on screen %d\n", rowsWerePainted,
                 frame->ListModel().HasMoreRows(), frame->ImageList()->IsShownOnScreen());
  }
}

// Brings the list to rest outside a timed step, painted afresh.
void Settle(MainFrame* frame) {
  rowsWerePainted = false;
  frame->ImageList()->Refresh();
  PaintNow(frame);
}

// When the list's rows were first painted: the generic list draws them in
// an inner window, the one it scrolls.
Clock::time_point rowsPainted;

void WatchRowPaints(wxListCtrl* list) {
  list->GetTargetWindow()->Bind(wxEVT_PAINT, [](wxPaintEvent& event) {
    event.Skip();
    if (!rowsWerePainted) rowsPainted = Clock::now();
    rowsWerePainted = true;
  });
}

double Since(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// Until the first paint of the rows after `action` began; -1 when it
// painted none. `done` gets the time until everything had settled.
double Milliseconds(const std::function<void()>& action, double* done = nullptr) {
  rowsWerePainted = false;
  const Clock::time_point start = Clock::now();
  action();
  const Clock::time_point end = Clock::now();
  if (done) *done = Since(start, end);
  return rowsWerePainted ? Since(start, rowsPainted) : -1;
}

void ClearFilters(MainFrame* frame) {
  frame->TypeFilter()->SetValue("");
  frame->YearFilter()->SetValue("");
  frame->MonthFilter()->SetValue("");
  frame->ConstellationFilter()->SetValue("");
  frame->CatalogNumbersFilter()->SetStoredValue("");
  frame->NameFilter()->SetStoredValue("");
  frame->KeywordsFilter()->SetStoredValue("");
  frame->FavoriteFilter()->SetValue(false);
}

struct Search {
  const char* label;
  std::function<void(MainFrame*)> set;
};

const std::vector<Search>& Searches() {
  static const std::vector<Search> searches = {
      {"none", [](MainFrame*) {}},
      {"type", [](MainFrame* frame) { frame->TypeFilter()->SetValue("Galaxy"); }},
      {"year", [](MainFrame* frame) { frame->YearFilter()->SetValue("2020"); }},
      {"month", [](MainFrame* frame) { frame->MonthFilter()->SetValue("Mar"); }},
      {"constellation", [](MainFrame* frame) { frame->ConstellationFilter()->SetValue("Ori"); }},
      {"favourite", [](MainFrame* frame) { frame->FavoriteFilter()->SetValue(true); }},
  };
  return searches;
}

// The substring filters, beside the same statement cut to one page.
const std::vector<Search>& SubstringSearches() {
  static const std::vector<Search> searches = {
      {"name", [](MainFrame* frame) { frame->NameFilter()->SetStoredValue("Veil 1"); }},
      {"keywords", [](MainFrame* frame) { frame->KeywordsFilter()->SetStoredValue("comet"); }},
      {"numbers", [](MainFrame* frame) { frame->CatalogNumbersFilter()->SetStoredValue("IC 77"); }},
  };
  return searches;
}

void ClickColumn(MainFrame* frame, int column) {
  wxListEvent event(wxEVT_LIST_COL_CLICK, MainFrame::ID_IMAGE_LIST);
  event.m_col = column;
  event.SetEventObject(frame->ImageList());
  frame->ImageList()->GetEventHandler()->ProcessEvent(event);
}

double SearchMilliseconds(MainFrame* frame, const Search& search, double* done = nullptr) {
  ClearFilters(frame);
  search.set(frame);
  return Milliseconds(
      [&] {
        frame->RefreshImageList(true);
        PaintNow(frame);
      },
      done);
}

std::string OnePageStatement(MainFrame* frame) {
  std::string condition;
  frame->BuildFilterClause(condition, false);
  std::string sql = ImageListStatement(condition);
  sql.insert(sql.rfind(';'), " limit " + std::to_string(ImageListModel::kPageRows));
  return sql;
}

void BigListBenchmark(benchmark::State& state, int rows) {
  if (!StartBenchToolkit()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const int filled = rows > 100000 ? FillImageRowsBySequence(rows) : FillImageRows(rows);
  if (filled != 0) {
    state.SkipWithError("cannot fill the catalogue");
    return;
  }
  wxGetApp().settings = AppSettings();
  auto* frame = new MainFrame();
  frame->SetSize(1000, 700);
  frame->Show();
  while (!frame->IsShownOnScreen()) wxTheApp->Yield(true);
  wxListCtrl* list = frame->ImageList();
  WatchRowPaints(list);
  Settle(frame);

  std::map<std::string, std::vector<double>> times;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      for (const Search& search : Searches()) {
        double done = 0;
        times["search_" + std::string(search.label) + "_ms"].push_back(SearchMilliseconds(frame, search, &done));
        times["search_" + std::string(search.label) + "_all_ms"].push_back(done);
      }
      for (const Search& search : SubstringSearches()) {
        // The bare statement first on odd runs, second on even ones.
        ClearFilters(frame);
        search.set(frame);
        const std::string bare = OnePageStatement(frame);
        // After its first rows the Search reads the ids of all the others,
        // which leaves the server's cache holding those pages: the bare
        // statement is followed by the same read, untimed, so that either
        // leaves the cache as the other does for what comes next.
        std::string condition;
        frame->BuildFilterClause(condition, false);
        const std::string allIds = ImageIdListStatement(condition, ImageListModel::kColumnDate, true);
        double bareTime = 0, searchTime = 0;
        for (int turn = 0; turn < 2; ++turn) {
          if ((turn == 0) == (run % 2 == 1)) {
            Milliseconds([&] { RawStoreAndFetch(bare); }, &bareTime);
            RawStoreAndFetch(allIds);
          } else {
            searchTime = SearchMilliseconds(frame, search);
          }
        }
        times["like_" + std::string(search.label) + "_ms"].push_back(searchTime);
        times["like_" + std::string(search.label) + "_page_ms"].push_back(bareTime);
        times["like_" + std::string(search.label) + "_ratio"].push_back(searchTime / bareTime);
      }
      ClearFilters(frame);
      frame->RefreshImageList(false);
      Settle(frame);
      for (int column : {ImageListModel::kColumnName, ImageListModel::kColumnId, ImageListModel::kColumnType,
                         ImageListModel::kColumnDate, ImageListModel::kColumnFavorite}) {
        // Each column twice: ascending, then descending.
        for (int click = 0; click < 2; ++click) {
          double done = 0;
          times["sort_" + std::to_string(column) + "_ms"].push_back(Milliseconds(
              [&] {
                ClickColumn(frame, column);
                PaintNow(frame);
              },
              &done));
          times["sort_" + std::to_string(column) + "_all_ms"].push_back(done);
        }
      }
      // A fresh list holds no page of its end.
      frame->RefreshImageList(false);
      Settle(frame);
      times["jump_end_ms"].push_back(Milliseconds([&] {
        list->EnsureVisible(list->GetItemCount() - 1);
        PaintNow(frame);
      }));
      list->EnsureVisible(0);
      Settle(frame);
      // Twenty screens down, a page of rows at a time: the slowest step
      // is the one that reads a new page.
      std::vector<double> steps;
      wxRect firstRow;
      list->GetItemRect(0, firstRow);
      const int lineHeight = std::max(1, firstRow.GetHeight());
      for (int step = 0; step < 20; ++step) {
        steps.push_back(Milliseconds([&] {
          list->ScrollList(0, list->GetCountPerPage() * lineHeight);
          PaintNow(frame);
        }));
      }
      times["scroll_step_ms"].push_back(Median(steps));
      times["scroll_step_max_ms"].push_back(*std::max_element(steps.begin(), steps.end()));
    }
  }
  for (const auto& [name, values] : times) state.counters[name] = Median(values);
  state.counters["listed"] = static_cast<double>(frame->ListModel().RowCount());
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

}  // namespace

void RegisterBigListBenchmarks(int rows) {
  benchmark::RegisterBenchmark(("BigListWindow/rows:" + std::to_string(rows)).c_str(), BigListBenchmark, rows)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1);
}
