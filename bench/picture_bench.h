#pragma once

/// Registers the shared picture operations on a 24-megapixel star field:
/// turns and mirrors with and without big-buffer reuse, and the PNG writer
/// beside the toolkit's default compression.
void RegisterPictureBenchmarks();
