#pragma once

/// Registers the image record dialog on a 24-megapixel star field: opening
/// it (load and preview) beside the bare load, each picture operation
/// beside the bare toolkit operation, and the preview's repaint.
void RegisterRecordDialogBenchmarks();
