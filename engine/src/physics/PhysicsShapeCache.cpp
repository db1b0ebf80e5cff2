/*
 * Turns plist shape files into stored body definitions and builds physics bodies from them by
 * name. Text goes through readShapeFile, where a Reader checks the "bodies" dictionary and fills a
 * separate map; that map is merged into the cache only once the whole text has passed, so a
 * malformed file changes nothing. Each definition keeps the name of the file it came from, which
 * is how removeShapesWithFile finds it later. Creating a body only reads the stored definition, so
 * one load can serve many bodies.
 */
#include "engine/physics/PhysicsShapeCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <vector>

#include "engine/asset/FileUtils.h"
#include "engine/asset/Plist.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "physics/PhysicsInternal.h"

namespace qe {
namespace {

// Bounds past any real shape file; they keep a hostile one from asking for absurd work.
constexpr std::size_t kMaxBodies = 4096;
// These limits each count within one parent: fixtures per body, polygons per fixture, corners per
// polygon. A count equal to the limit still passes.
constexpr std::size_t kMaxFixtures = 256;
constexpr std::size_t kMaxPolygons = 1024;
constexpr std::size_t kMaxCorners = 1024;

// One fixture as read from the file. The circle flag selects the geometry: centre and radius when
// set, polygons otherwise. The initial values here stand for keys the file leaves out.
struct FixtureDef {
    bool circle = false;
    std::vector<std::vector<Vec2>> polygons;
    Vec2 centre;
    float radius = 0.0f;
    PhysicsMaterial material;
    bool sensor = false;
    int tag = 0;
    std::uint32_t category = PhysicsShape::kAllBits;
    std::uint32_t collision = PhysicsShape::kAllBits;
    std::uint32_t contactTest = 0;
};

// One body as read from the file; the initial values apply where a key is absent. A mass of 0 is
// handed on unchanged, and PhysicsWorld replaces the mass computed from the fixtures only for a
// value above 0.
struct BodyDef {
    std::string file;
    Vec2 anchor{0.5f, 0.5f};
    bool dynamic = true;
    bool gravity = true;
    bool rotation = true;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float mass = 0.0f;
    std::vector<FixtureDef> fixtures;
};

std::string upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Checks values and copies them into the definitions. The methods return false once a problem is
// recorded, and callers pass that straight up, so reading stops at the first one. In number, flag
// and mask an absent key counts as success and leaves the output alone, which is how the defaults
// survive.
class Reader {
public:
    // The first problem found; its message is empty while there is none.
    ParseError error;

    // Returns false in every case, so a check can record its problem and leave in one statement. A
    // later call does not overwrite the first problem.
    bool fail(const std::string& where, const std::string& what) {
        if (error.message.empty()) {
            error.position = where;
            error.message = what;
        }
        return false;
    }

    bool number(const PlistValue& dict, const char* key, const std::string& where, float& out, double lo, double hi) {
        const PlistValue& v = dict[key];
        if (v.isNull()) return true;
        const double x = v.asReal(std::nan(""));
        // The NaN fallback makes the isfinite test reject what cannot be converted. Both bounds
        // are inclusive and are compared in double, before the value is narrowed to float.
        if ((!v.isNumber() && !v.isString()) || !std::isfinite(x) || x < lo || x > hi)
            return fail(where, std::string("\"") + key + "\" must be a number in range");
        out = static_cast<float>(x);
        return true;
    }

    bool flag(const PlistValue& dict, const char* key, const std::string& where, bool& out) {
        const PlistValue& v = dict[key];
        if (v.isNull()) return true;
        if (!v.isBool() && !v.isNumber()) return fail(where, std::string("\"") + key + "\" must be true or false");
        out = v.asBool(out);
        return true;
    }

    // The alias is consulted only when the main key is absent; if both are present the main key
    // decides. Error messages name the main key in either case.
    bool mask(const PlistValue& dict, const char* key, const char* alias, const std::string& where,
              std::uint32_t& out) {
        const PlistValue* v = &dict[key];
        if (v->isNull() && alias) v = &dict[alias];
        if (v->isNull()) return true;
        // The fallback -1 is itself an acceptable mask, so the isNumber test below, not the range,
        // is what turns away values of the wrong type.
        const std::int64_t bits = v->asInteger(-1);
        // Editors write masks as signed or unsigned 32-bit numbers.
        if (!v->isNumber() || bits < -2147483648LL || bits > 4294967295LL)
            return fail(where, std::string("\"") + key + "\" must be a 32-bit mask");
        // Keeping the low 32 bits makes both spellings of a mask equal: -1 and 4294967295 each
        // become 0xffffffff.
        out = static_cast<std::uint32_t>(bits & 0xffffffffLL);
        return true;
    }

    // Unlike the keyed readers above, this one treats a missing value as an error, so callers test
    // for an optional point with contains first.
    bool point(const PlistValue& v, const std::string& where, Vec2& out) {
        std::optional<Vec2> p = v.isString() ? parsePlistPoint(v.asString()) : std::nullopt;
        if (!p || !physics::isUsable(*p)) return fail(where, "a point must be \"{x,y}\" with usable numbers");
        out = *p;
        return true;
    }

    // Reads the settings shared by both kinds of fixture first, then the geometry that belongs to
    // the type. The type is compared in upper case, and a fixture without one is a polygon.
    bool fixture(const PlistValue& f, const std::string& where, FixtureDef& out) {
        if (!f.isDict()) return fail(where, "must be a dictionary");
        const std::string type = upper(f["fixture_type"].asString("POLYGON"));
        if (type != "POLYGON" && type != "CIRCLE") return fail(where, "unknown fixture_type \"" + type + "\"");
        out.circle = type == "CIRCLE";
        if (!number(f, "density", where, out.material.density, 0.0, 1.0e6)) return false;
        if (!number(f, "friction", where, out.material.friction, 0.0, 1.0e6)) return false;
        // Without either key below the restitution is 0, whatever PhysicsMaterial starts with;
        // density and friction do keep the material's own defaults.
        out.material.restitution = 0.0f;
        if (!number(f, "elasticity", where, out.material.restitution, 0.0, 1.0e6)) return false;
        // Both keys write the same field, so when a file has both, "restitution" wins over
        // "elasticity" by being read second.
        if (!number(f, "restitution", where, out.material.restitution, 0.0, 1.0e6)) return false;
        if (!flag(f, "isSensor", where, out.sensor)) return false;
        float tag = 0.0f;
        if (!number(f, "tag", where, tag, -2147483647.0, 2147483647.0)) return false;
        out.tag = static_cast<int>(tag);
        if (!mask(f, "category_mask", "filter_categoryBits", where, out.category)) return false;
        if (!mask(f, "collision_mask", "filter_maskBits", where, out.collision)) return false;
        if (!mask(f, "contact_test_mask", nullptr, where, out.contactTest)) return false;

        if (out.circle) {
            const PlistValue& c = f["circle"];
            if (!c.isDict()) return fail(where, "a circle fixture needs \"circle\"");
            // This has to be tested apart, because number accepts an absent key and would leave
            // the radius at 0.
            if (!c.contains("radius")) return fail(where, "\"circle\" needs \"radius\"");
            if (!number(c, "radius", where, out.radius, 0.0, physics::kMaxCoordinate)) return false;
            // A "position" string takes precedence, and x and y are then not looked at. Otherwise
            // each missing coordinate keeps its default.
            if (c.contains("position")) {
                if (!point(c["position"], where, out.centre)) return false;
            } else {
                if (!number(c, "x", where, out.centre.x, -physics::kMaxCoordinate, physics::kMaxCoordinate))
                    return false;
                if (!number(c, "y", where, out.centre.y, -physics::kMaxCoordinate, physics::kMaxCoordinate))
                    return false;
            }
            return true;
        }
        const PlistValue& polygons = f["polygons"];
        if (!polygons.isArray()) return fail(where, "a polygon fixture needs \"polygons\"");
        if (polygons.asArray().size() > kMaxPolygons) return fail(where, "too many polygons");
        // Only the list form, the corner limit and the points are checked here. A polygon with too
        // few corners still passes; createBodyWithName skips outlines for which no shape could be
        // made.
        for (const PlistValue& polygon : polygons.asArray()) {
            if (!polygon.isArray() || polygon.asArray().size() > kMaxCorners)
                return fail(where, "each polygon must be a list of corners");
            std::vector<Vec2> corners;
            for (const PlistValue& corner : polygon.asArray()) {
                Vec2 p;
                if (!point(corner, where, p)) return false;
                corners.push_back(p);
            }
            out.polygons.push_back(std::move(corners));
        }
        return true;
    }

    bool body(const PlistValue& b, const std::string& where, BodyDef& out) {
        if (!b.isDict()) return fail(where, "must be a dictionary");
        if (b.contains("anchorpoint")) {
            if (!point(b["anchorpoint"], where, out.anchor)) return false;
        }
        if (!flag(b, "is_dynamic", where, out.dynamic)) return false;
        if (!flag(b, "affected_by_gravity", where, out.gravity)) return false;
        if (!flag(b, "allows_rotation", where, out.rotation)) return false;
        if (!number(b, "linear_damping", where, out.linearDamping, 0.0, 1.0e6)) return false;
        if (!number(b, "angular_damping", where, out.angularDamping, 0.0, 1.0e6)) return false;
        if (!number(b, "mass", where, out.mass, 0.0, 1.0e9)) return false;
        const PlistValue& fixtures = b["fixtures"];
        // A body without fixtures is accepted and later created with no shapes.
        if (fixtures.isNull()) return true;
        if (!fixtures.isArray()) return fail(where, "\"fixtures\" must be a list");
        if (fixtures.asArray().size() > kMaxFixtures) return fail(where, "too many fixtures");
        for (std::size_t i = 0; i < fixtures.asArray().size(); ++i) {
            FixtureDef fixture;
            // The local variable hides the method of the same name, hence this->. The location
            // grows with the index, so a problem in the third fixture is reported at
            // ".fixtures[2]".
            if (!this->fixture(fixtures.asArray()[i], where + ".fixtures[" + std::to_string(i) + "]", fixture))
                return false;
            out.fixtures.push_back(std::move(fixture));
        }
        return true;
    }
};

using BodyDefs = std::map<std::string, BodyDef, std::less<>>;

// Every body of a shape file's text, or where and why the file is malformed.
Result<BodyDefs> readShapeFile(std::string_view text, const std::string& name) {
    PlistResult parsed = parsePlist(text, name);
    if (!parsed) return parsed.error();
    const PlistValue& bodies = (*parsed)["bodies"];
    if (!parsed->isDict() || !bodies.isDict())
        return Result<BodyDefs>::failure({}, "no \"bodies\" dictionary").inFile(name);
    if (bodies.asDict().size() > kMaxBodies) return Result<BodyDefs>::failure("bodies", "too many bodies").inFile(name);
    BodyDefs found;
    // One reader serves the whole file, since the first failure ends the loop and its error is
    // moved into the result.
    Reader read;
    for (const auto& [bodyName, value] : bodies.asDict()) {
        BodyDef def;
        def.file = name;
        if (!read.body(value, "body \"" + bodyName + "\"", def))
            return Result<BodyDefs>(std::move(read.error)).inFile(name);
        found.emplace(bodyName, std::move(def));
    }
    return found;
}

}  // namespace

// Body names share one space across all files. The files list holds each loaded name once and
// includes files whose "bodies" dictionary was empty.
struct PhysicsShapeCache::Impl {
    BodyDefs bodies;
    std::vector<std::string> files;
};

// The cache is built on the first call and lives until the program's static objects are destroyed.
PhysicsShapeCache& PhysicsShapeCache::getInstance() {
    static PhysicsShapeCache cache;
    return cache;
}

PhysicsShapeCache::PhysicsShapeCache() : impl_(std::make_unique<Impl>()) {}
PhysicsShapeCache::~PhysicsShapeCache() = default;

// Reads the file and passes its text on under the same name, which later serves as the key for
// isFileLoaded and removeShapesWithFile. A file that cannot be read leaves the cache as it was.
bool PhysicsShapeCache::addShapesWithFile(std::string_view plist) {
    const std::string name(plist);
    std::optional<std::string> text = FileUtils::getInstance().getStringFromFile(name);
    if (!text) {
        logWarning("shape file \"%s\" not found; no bodies loaded", name.c_str());
        return false;
    }
    return addShapesWithText(*text, name);
}

bool PhysicsShapeCache::addShapesWithText(std::string_view text, std::string_view fileName) {
    const std::string name(fileName);
    Result<BodyDefs> found = readShapeFile(text, name);
    if (!found) {
        logError("shape file \"%s\" is malformed (%s); no bodies loaded", name.c_str(),
                 found.error().describe().c_str());
        return false;
    }
    // A body of the same name is replaced and now belongs to the newer file. If a.plist and then
    // b.plist both define "crate", removing a.plist leaves it in place, while removing b.plist
    // drops it without bringing back the first one.
    for (auto& [bodyName, def] : *found) impl_->bodies.insert_or_assign(bodyName, std::move(def));
    if (!isFileLoaded(name)) impl_->files.push_back(name);
    return true;
}

bool PhysicsShapeCache::isFileLoaded(std::string_view plist) const {
    return std::find(impl_->files.begin(), impl_->files.end(), plist) != impl_->files.end();
}

// Drops the definitions whose current owner is this file, then the file's own entry. Bodies
// already created are not touched, and an unknown name changes nothing.
void PhysicsShapeCache::removeShapesWithFile(std::string_view plist) {
    std::erase_if(impl_->bodies, [plist](const auto& entry) { return entry.second.file == plist; });
    std::erase(impl_->files, std::string(plist));
}

void PhysicsShapeCache::removeAllShapes() {
    impl_->bodies.clear();
    impl_->files.clear();
}

// The map's std::less<> ordering lets a string_view be looked up directly, without building a
// std::string.
bool PhysicsShapeCache::hasBody(std::string_view name) const { return impl_->bodies.find(name) != impl_->bodies.end(); }

std::size_t PhysicsShapeCache::bodyCount() const { return impl_->bodies.size(); }

// An unknown name gives the same centre point as a body without "anchorpoint"; hasBody tells the
// two apart.
Vec2 PhysicsShapeCache::getAnchorPoint(std::string_view name) const {
    auto it = impl_->bodies.find(name);
    return it == impl_->bodies.end() ? Vec2{0.5f, 0.5f} : it->second.anchor;
}

// Builds a new body with new shapes on each call, so callers do not share one. An unknown name
// logs a warning and gives null.
PhysicsBody* PhysicsShapeCache::createBodyWithName(std::string_view name) const {
    auto it = impl_->bodies.find(name);
    if (it == impl_->bodies.end()) {
        // The precision argument is needed because a string_view need not end in a null character.
        logWarning("shape cache: no body \"%.*s\" loaded", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    const BodyDef& def = it->second;
    PhysicsBody* body = PhysicsBody::create();
    body->setDynamic(def.dynamic);
    body->setGravityEnable(def.gravity);
    body->setRotationEnable(def.rotation);
    body->setLinearDamping(def.linearDamping);
    body->setAngularDamping(def.angularDamping);
    body->setMass(def.mass);
    for (const FixtureDef& f : def.fixtures) {
        // A polygon fixture yields one shape per polygon, and all of them receive the same sensor
        // flag, tag and masks below.
        std::vector<PhysicsShape*> shapes;
        if (f.circle) {
            shapes.push_back(PhysicsShape::createCircle(f.radius, f.material, f.centre));
        } else {
            for (const auto& polygon : f.polygons) shapes.push_back(PhysicsShape::createPolygon(polygon, f.material));
        }
        for (PhysicsShape* shape : shapes) {
            // One unusable outline costs only that shape; the body is still returned with the
            // others.
            if (!shape) {
                logWarning("shape file \"%s\": body \"%s\" has an outline with no area; skipped", def.file.c_str(),
                           it->first.c_str());
                continue;
            }
            shape->setSensor(f.sensor);
            shape->setTag(f.tag);
            shape->setCategoryBitmask(f.category);
            shape->setCollisionBitmask(f.collision);
            shape->setContactTestBitmask(f.contactTest);
            body->addShape(shape);
        }
    }
    return body;
}

// The node is tested first so that no body is built for nothing. False means a null node or an
// unknown body name, and only the latter logs.
bool PhysicsShapeCache::setBodyOnSprite(std::string_view name, Node* node) const {
    if (!node) return false;
    PhysicsBody* body = createBodyWithName(name);
    if (!body) return false;
    body->attachTo(node);
    return true;
}

}  // namespace qe
