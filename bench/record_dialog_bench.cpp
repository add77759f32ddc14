// The image record dialog on a 6000×4000 generated star field, each figure
// beside what the toolkit alone needs for the same work: the dialog's own
// cost is the difference. Needs a display (the dialog is a window).

#include "record_dialog_bench.h"

#include <benchmark/benchmark.h>
#include <wx/button.h>
#include <wx/image.h>

#include <chrono>
#include <memory>
#include <string>

#include "base/memory_tuning.h"
#include "bench_catalogue.h"
#include "controls/picture_tools.h"
#include "record/image_import_dialog.h"
#include "record/single_thumbnail_viewer.h"

namespace {

// Range 0 is the JPEG and 1 the PNG. Only benchmarks registered with an Arg may call this, since
// state.range(0) has no value without one.
const char* Extension(const benchmark::State& state) { return state.range(0) ? "png" : "jpg"; }

// On false the caller must return at once: SkipWithError keeps the timing loop from running, but
// not the set-up code before it, which would still build a dialog.
bool Ready(benchmark::State& state) {
  if (StartBenchToolkit()) return true;
  state.SkipWithError("no display");
  return false;
}

void BareLoad(benchmark::State& state) {
  ReuseLargeBuffers();  // as the program runs
  const std::string& path = BenchStarFieldFile(Extension(state));
  state.SetLabel(Extension(state));
  for (auto _ : state) {
    // The handler is chosen from the file's content, so one body serves both formats.
    wxImage picture(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY);
    benchmark::DoNotOptimize(picture.GetData());
    state.PauseTiming();
    // Dropping the 72 MB pixel buffer (6000 × 4000 × 3 bytes) while the clock is stopped keeps its
    // release out of the load figure; the destructor then finds an empty image.
    picture = wxImage();
    state.ResumeTiming();
  }
}

void OpenDialog(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string& path = BenchStarFieldFile(Extension(state));
  state.SetLabel(Extension(state));
  for (auto _ : state) {
    // The dialog is given this record's address, so the record is declared first and outlives it.
    ImageRecord record;
    std::unique_ptr<ImageImportDialog> dialog = OpenImportDialog(nullptr, &record, path);
    benchmark::DoNotOptimize(dialog->GetImage().GetData());
    // Closing is not opening.
    state.PauseTiming();
    dialog.reset();
    state.ResumeTiming();
  }
}

/// The window alone: the edit dialog, which has no picture.
void OpenEditDialog(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    ImageRecord record;
    record.id = 1;
    ImageImportDialog dialog(nullptr, &record);
    // The dialog is a local of the loop body, so its destruction counts in this figure, unlike in
    // OpenDialog.
    benchmark::DoNotOptimize(dialog.GetImage().IsOk());
  }
}

/// A dialog open on the JPEG star field.
std::unique_ptr<ImageImportDialog> OpenOnField(ImageRecord& record, wxImage& picture) {
  const std::string& path = BenchStarFieldFile("jpg");
  std::string reason;
  LoadPictureQuietly(path, picture, reason);
  return std::make_unique<ImageImportDialog>(nullptr, &record, path, picture);
}

// Sends the button a made-up click, handled before ProcessWindowEvent returns, so an iteration
// times the handler without mouse input or the event queue. The dialog is not reset in between:
// each press works on what the one before left.
void PressInDialog(benchmark::State& state, int id) {
  if (!Ready(state)) return;
  ImageRecord record;
  wxImage picture;
  auto dialog = OpenOnField(record, picture);
  picture = wxImage();  // the dialog holds the only copy, as after a load
  wxWindow* button = dialog->FindWindow(id);
  for (auto _ : state) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
  }
}

void Rotate(benchmark::State& state) { PressInDialog(state, ID_IMG_ROTATE); }
void Mirror(benchmark::State& state) { PressInDialog(state, ID_IMG_MIRROR); }
void Flip(benchmark::State& state) { PressInDialog(state, ID_IMG_FLIP); }

// Decodes the same JPEG that OpenOnField uses, so the bare and the dialog figures start from equal
// pixels. Callers run it before their loop, untimed.
wxImage FieldPicture() {
  ReuseLargeBuffers();  // as the program runs
  wxImage picture(wxString::FromUTF8(BenchStarFieldFile("jpg")), wxBITMAP_TYPE_ANY);
  return picture;
}

void BareRotate(benchmark::State& state) {
  wxImage picture = FieldPicture();
  // Feeding the result back makes the size alternate between 6000×4000 and 4000×6000, and the
  // assignment releases the previous buffer within the timing.
  for (auto _ : state) picture = picture.Rotate90(true);
}
void BareMirror(benchmark::State& state) {
  wxImage picture = FieldPicture();
  for (auto _ : state) picture = picture.Mirror(true);
}
void BareFlip(benchmark::State& state) {
  wxImage picture = FieldPicture();
  // False swaps top and bottom; true, as in BareMirror, swaps left and right.
  for (auto _ : state) picture = picture.Mirror(false);
}

// Cuts 100 pixels off each edge: 100 + 5800 = 5900 of 6000 across, 100 + 3800 = 3900 of 4000 down.
// GetSubImage needs the rectangle to lie wholly inside the picture.
const wxRect kCrop(100, 100, 5800, 3800);

void Crop(benchmark::State& state) {
  if (!Ready(state)) return;
  ImageRecord record;
  wxImage picture;
  auto dialog = OpenOnField(record, picture);
  for (auto _ : state) {
    state.PauseTiming();
    // Puts the full field back untimed. A second crop of the 5800×3800 result would fail, as the
    // rectangle reaches to 5900×3900.
    dialog->ReplaceImage(picture);
    state.ResumeTiming();
    // What a released crop band does once its rectangle is known.
    dialog->ReplaceImage(dialog->GetImage().GetSubImage(kCrop));
  }
}

void BareCrop(benchmark::State& state) {
  const wxImage picture = FieldPicture();
  for (auto _ : state) {
    wxImage cropped = picture.GetSubImage(kCrop);
    benchmark::DoNotOptimize(cropped.GetData());
  }
}

// Timed: the Ok handler, whose work is the resize; the toolkit's showing
// and hiding of the modal window around it is left out.
void ResizeOnOk(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    ImageRecord record;
    wxImage picture;
    auto dialog = OpenOnField(record, picture);
    picture = wxImage();
    const ImageImportDialog::Controls& c = dialog->GetControls();
    // ChangeValue fills a field without sending a text event, so no change handler runs here.
    c.date->ChangeValue("2020-10-17");
    c.catalogNumbers->ChangeValue("M 42");
    c.resize->SetValue(true);
    c.pixels->ChangeValue("1024");
    double seconds = 0;
    // Queued now and run by the modal loop that ShowModal starts. The captured references stay
    // valid because ShowModal blocks in this scope, and it returns only when the modal loop is
    // ended, so the Ok handler has to accept the values above.
    dialog->CallAfter([&dialog, &seconds] {
      wxWindow* ok = dialog->FindWindow(wxID_OK);
      wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
      click.SetEventObject(ok);
      auto start = std::chrono::steady_clock::now();
      ok->ProcessWindowEvent(click);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    dialog->ShowModal();
    // Hands over the time measured around the handler; the registration's UseManualTime makes it
    // the figure, so loading and building the dialog do not count.
    state.SetIterationTime(seconds);
    benchmark::DoNotOptimize(dialog->GetImage().GetData());
  }
}

void BareResize(benchmark::State& state) {
  const wxImage picture = FieldPicture();
  for (auto _ : state) {
    // 1024 matches the width typed in ResizeOnOk; the height keeps the proportions: 4000 × 1024 /
    // 6000 = 682.67, cut to 682.
    wxImage resized = picture.Scale(1024, 682, wxIMAGE_QUALITY_BICUBIC);
    benchmark::DoNotOptimize(resized.GetData());
  }
}

void PreviewRepaint(benchmark::State& state) {
  if (!Ready(state)) return;
  ImageRecord record;
  wxImage picture;
  auto dialog = OpenOnField(record, picture);
  dialog->Show();
  // Showing may take several rounds of events, so this yields up to 20 times until the preview is
  // on screen; the extra yield below lets waiting paints finish before timing.
  for (int i = 0; i < 20 && !dialog->GetPreview()->IsShownOnScreen(); ++i) wxYield();
  wxYield();
  SingleThumbnailViewer* preview = dialog->GetPreview();
  for (auto _ : state) {
    preview->Refresh(false);
    // Refresh only marks the area as stale; Update paints it at once. Without it, repaints would
    // merge into a later one outside the loop.
    preview->Update();
  }
  dialog->Hide();
}

}  // namespace

void RegisterRecordDialogBenchmarks() {
  // Gives a benchmark its JPEG run (0) and its PNG run (1), the values Extension reads.
  auto both = [](benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond); };
  // Wall time: opening decodes on a worker while this thread builds the
  // form, so the time the user waits is the figure.
  both(benchmark::RegisterBenchmark("RecordDialog/BareLoad", BareLoad)->MinTime(2.0)->UseRealTime());
  both(benchmark::RegisterBenchmark("RecordDialog/Open", OpenDialog)->MinTime(2.0)->UseRealTime());
  benchmark::RegisterBenchmark("RecordDialog/OpenEditWithoutPicture", OpenEditDialog)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  // Each bare operation is registered just before its dialog counterpart, so the two figures come
  // out next to each other. BareResize1024 pairs with ResizeOnOk1024, registered apart because it
  // needs manual time.
  for (auto* b : {benchmark::RegisterBenchmark("RecordDialog/BareRotate90", BareRotate),
                  benchmark::RegisterBenchmark("RecordDialog/Rotate", Rotate),
                  benchmark::RegisterBenchmark("RecordDialog/BareMirror", BareMirror),
                  benchmark::RegisterBenchmark("RecordDialog/Mirror", Mirror),
                  benchmark::RegisterBenchmark("RecordDialog/BareFlip", BareFlip),
                  benchmark::RegisterBenchmark("RecordDialog/Flip", Flip),
                  benchmark::RegisterBenchmark("RecordDialog/BareCrop", BareCrop),
                  benchmark::RegisterBenchmark("RecordDialog/Crop", Crop),
                  benchmark::RegisterBenchmark("RecordDialog/BareResize1024", BareResize)}) {
    b->Unit(benchmark::kMillisecond)->MinTime(2.0);
  }
  benchmark::RegisterBenchmark("RecordDialog/ResizeOnOk1024", ResizeOnOk)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
  benchmark::RegisterBenchmark("RecordDialog/PreviewRepaint", PreviewRepaint)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(1.0);
}
