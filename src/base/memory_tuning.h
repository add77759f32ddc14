#pragma once
/// How the process's allocator treats big picture buffers.

/// Keeps freed big blocks (a 24-megapixel picture is a 72 MB buffer) in the
/// process for the next one, instead of handing them back to the system and
/// faulting them in page by page on the next turn, scale or bitmap; worker
/// threads share the same heap, so a picture decoded on one reuses it too.
/// Call once at start-up, before any picture is loaded or thread started.
void ReuseLargeBuffers();

/// The allocator's own behaviour again: big blocks are mapped and unmapped
/// one by one. For the benchmark that shows the difference.
void ReleaseLargeBuffers();

/// Hands the heap's free memory back to the system now, whatever the
/// settings above keep: for after a large, rare buffer such as a big query
/// result, which would otherwise stay resident for good.
void ReturnFreeMemory();
