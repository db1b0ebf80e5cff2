/*
 * Keeps a non-owning pointer to the most recently constructed application; destroying an earlier,
 * replaced one leaves it alone, and it is null when none is registered.
 */
#include "engine/app/Application.h"

#include "engine/core/Log.h"

namespace qe {
namespace {

Application* g_application = nullptr;

}  // namespace

Application::Application() {
    if (g_application) logWarning("application: a second application object replaces the first");
    g_application = this;
}

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

}  // namespace qe
