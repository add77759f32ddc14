#pragma once

/// Registers the benchmark of a whole catalogue's export for `rows` images.
void RegisterCatalogueExportBenchmarks(int rows);
