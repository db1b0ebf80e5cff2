#pragma once

// Loads a list of sprite atlases one after another without blocking the screen: each atlas's
// picture (its name with ".plist" replaced by ".png") is decoded on the texture cache's worker,
// and when it arrives on the main thread the atlas's frames are added to the frame cache, the
// delegate hears onAtlasLoaded(index), and the next atlas is started. After the last one the
// delegate hears onAllAtlasesLoaded. At most one picture is being decoded at a time, so the atlases
// arrive in list order.
//
// A picture that cannot be loaded, or an atlas whose frames cannot be added, is skipped with one
// log line and still counts as done, so the list always comes to its end.
//
// The loader may be destroyed at any time, also from inside a delegate call: a completion that
// arrives afterwards does nothing.

#include <memory>
#include <string>
#include <vector>

namespace qe {
class Texture2D;
}  // namespace qe

class ZoAtlasLoaderDelegate {
public:
    virtual ~ZoAtlasLoaderDelegate() = default;
    // Atlas `index` (counted from 0) is in the frame cache, or was skipped.
    virtual void onAtlasLoaded(int index) { (void)index; }
    virtual void onAllAtlasesLoaded() {}
};

class ZoAtlasLoader {
public:
    explicit ZoAtlasLoader(std::vector<std::string> atlases);
    ~ZoAtlasLoader();
    ZoAtlasLoader(const ZoAtlasLoader&) = delete;
    ZoAtlasLoader& operator=(const ZoAtlasLoader&) = delete;

    // Not owned.
    void setDelegate(ZoAtlasLoaderDelegate* delegate) { delegate_ = delegate; }
    ZoAtlasLoaderDelegate* getDelegate() const { return delegate_; }

    // Begins with the atlas at the current index. An empty list is done at once.
    void start();

    const std::vector<std::string>& atlases() const { return atlases_; }
    // The next atlas to load; equal to the list's length when all are done.
    int index() const { return index_; }

    // "Pet2_R2.plist" -> "Pet2_R2.png"; a name without ".plist" gets ".png" appended.
    static std::string pictureFor(const std::string& atlas);

private:
    void loadAtlasAsync();
    void onPictureLoaded(qe::Texture2D* texture);

    std::vector<std::string> atlases_;
    int index_ = 0;
    ZoAtlasLoaderDelegate* delegate_ = nullptr;
    // Completions hold a weak copy; it expires with the loader.
    std::shared_ptr<ZoAtlasLoader*> self_;
};
