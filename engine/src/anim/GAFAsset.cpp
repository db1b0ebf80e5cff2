/*
 * Turns GAF animation files or text into shared assets, from which playable objects are made. A
 * request by name looks in the cache first; otherwise the text is read through FileUtils, parsed,
 * and stored only if both steps succeed. Assets made from text bypass the cache. Failures are
 * logged and come back as null, so callers must check.
 */
#include "engine/anim/GAFAsset.h"

#include <unordered_map>

#include "engine/anim/GAFObject.h"
#include "engine/asset/FileUtils.h"
#include "engine/core/Log.h"

namespace qe {
namespace {

// Assets by the name they were asked for. The rooms build pet animations again and again from
// the same files, so each file is read and parsed once.
std::unordered_map<std::string, RefPtr<GAFAsset>>& cache() {
    static std::unordered_map<std::string, RefPtr<GAFAsset>> assets;
    return assets;
}

}  // namespace

GAFAsset* GAFAsset::create(std::string_view file) {
    const std::string name(file);
    auto& assets = cache();
    // The key is the name exactly as given, so two spellings of one path make two entries.
    if (auto it = assets.find(name); it != assets.end()) return it->second.get();

    std::optional<std::string> text = FileUtils::getInstance().getStringFromFile(name);
    if (!text) {
        logWarning("GAF animation \"%s\" not found; not shown", name.c_str());
        return nullptr;
    }
    GAFParseResult parsed = parseGAFText(*text, name);
    if (!parsed) {
        logError("GAF animation \"%s\" is malformed (%s); not shown", name.c_str(), parsed.error().describe().c_str());
        return nullptr;
    }
    auto* asset = new GAFAsset(name, std::move(parsed).value());
    // The cache entry holds its own reference, so the asset outlives the autorelease below until
    // purgeCache drops it.
    assets.emplace(name, asset);
    asset->autorelease();
    return asset;
}

GAFAsset* GAFAsset::createWithText(std::string_view text, std::string_view name) {
    GAFParseResult parsed = parseGAFText(text, name);
    if (!parsed) {
        logError("GAF animation \"%.*s\" is malformed (%s); not shown", static_cast<int>(name.size()), name.data(),
                 parsed.error().describe().c_str());
        return nullptr;
    }
    return makeAutoreleased<GAFAsset>(std::string(name), std::move(parsed).value());
}

GAFObject* GAFAsset::createObject() { return GAFObject::create(this); }

GAFObject* GAFAsset::createObjectAndRun(bool looped) {
    GAFObject* object = createObject();
    if (object) {
        object->setLooped(looped);
        object->start();
    }
    return object;
}

// Drops only the cache's references: an asset held elsewhere lives on, while the next create for
// its name parses the file again into a separate asset.
void GAFAsset::purgeCache() { cache().clear(); }

std::size_t GAFAsset::cachedCount() { return cache().size(); }

}  // namespace qe
