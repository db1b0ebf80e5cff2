// Keeps the game library non-empty while its subsystems are being written.
namespace quillo {
int gameLibraryAnchor() { return 0; }
}  // namespace quillo
