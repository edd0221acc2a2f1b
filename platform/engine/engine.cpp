/*
 * Owns the scene objects, running sequences and clock, and advances them by one RunFrame call per
 * frame. A scene request only sets pendingLoad_; ActivateDueScene swaps the scene in early in a
 * frame that is not suspended. The createDue_ and firstFrameDue_ flags then bring the creation and
 * first-frame calls, followed by fixed steps, input, frame calls, sequences, after-frame calls and
 * rendering. Destroying an object only marks it, so raw pointers to it hold until an unload. In a
 * suspended frame, only objects in a cover's subtree run.
 */
#include "platform/engine/engine.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/scene_loader.h"
#include "platform/log/log.h"
#include "platform/log/trace.h"
#include "platform/physics/colliders.h"
#include "platform/physics/contact_system.h"
#include "platform/ui/pointer_router.h"

namespace deflect {
namespace {
// Waits end on the first frame whose clock reaches their end; frame steps such as 1/60 do not
// add up exactly, so allow for rounding.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine(Options options, SettingsStore& settings)
    : options_(std::move(options)),
      settings_(settings),
      random_(options_.seed),
      contacts_(std::make_unique<ContactSystem>()),
      pointer_(std::make_unique<PointerRouter>(*this)) {
    app_.platform = options_.config.platform;
    input_.AddListener([this](const PointerEvent& event) { pointer_->Handle(event); });
}

Engine::~Engine() {
    // Sequences go first, since locals destroyed with them may still refer to objects.
    sequences_.clear();
    objects_.clear();
}

// --- scenes ----------------------------------------------------------------------------------

std::filesystem::path Engine::SceneFile(std::string_view sceneName) const {
    return options_.dataRoot / "scenes" / (std::string(sceneName) + ".json");
}

void Engine::LoadScene(std::string sceneName) {
    // A new SceneLoad replaces any request not yet activated, so the last one wins.
    pendingLoad_ = std::make_shared<SceneLoad>();
    pendingLoad_->sceneName = std::move(sceneName);
}

void Engine::LoadSceneFile(std::filesystem::path file) {
    pendingLoad_ = std::make_shared<SceneLoad>();
    // Read at once, unlike in LoadScene, because the scene's name is only known from its data.
    pendingLoad_->data =
        std::make_shared<SceneData>(ReadSceneFile(file, options_.dataRoot / "scenes" / "prefabs"));
    pendingLoad_->sceneName = pendingLoad_->data->name;
    pendingLoad_->progress = 0.9f;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneInBackground(std::string sceneName) {
    LoadScene(std::move(sceneName));
    return pendingLoad_;
}

void Engine::ActivateDueScene() {
    if (!pendingLoad_) return;
    std::shared_ptr<SceneLoad> load = pendingLoad_;
    if (!load->data) {
        load->data = std::make_shared<SceneData>(
            ReadSceneFile(SceneFile(load->sceneName), options_.dataRoot / "scenes" / "prefabs"));
        load->progress = 0.9f;
    }
    // A load held back here is tried again each unsuspended frame; its data is already stored, so
    // the file is not read twice.
    if (!load->allowSceneActivation) return;
    // Cleared before activation, so that a load requested while the new scene is being built stays
    // pending.
    pendingLoad_.reset();
    UnloadActiveScene();
    ActivateScene(*load->data);
    load->progress = 1;
    load->isDone = true;
}

void Engine::UnloadActiveScene() {
    pointer_->Reset();
    // Sequences of the old scene end with their hosts.
    std::erase_if(sequences_, [](const RunningSequence& running) {
        // The host is read through its pointer, so this must run before the objects are freed
        // below.
        return !running.host || !running.host->kept_;
    });
    std::erase_if(objects_, [this](const std::unique_ptr<GameObject>& object) {
        if (object->kept_) return false;
        contacts_->Forget(*object);
        return true;
    });
    // Kept objects may have had children in the old scene.
    for (const auto& object : objects_)
        std::erase_if(object->children_, [this](GameObject* child) {
            // Compares addresses only: the child may already be freed and must not be
            // dereferenced.
            return std::none_of(objects_.begin(), objects_.end(),
                                [child](const auto& kept) { return kept.get() == child; });
        });
}

void Engine::ActivateScene(const SceneData& data) {
    activeScene_ = {data.name, data.file};
    // While this is set, activated objects and added components trigger no creation calls, so
    // OnCreate never runs against a half-built scene. It must be cleared on failure too, or later
    // objects would be ignored in the same way.
    loading_ = true;
    try {
        InstantiateScene(*this, data);
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
    createDue_ = true;
    Trace::Emit("scene-loaded", {{"scene", data.name}});
}

// --- objects ---------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    // The list holds pointers, so the returned reference survives its growth. List order is also
    // the order in which components are called.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) {
        object.SetParent(parent);
        // A child made under a kept parent is kept as well, so the parent is not left without it
        // after a load.
        object.kept_ = parent->kept_;
    }
    return object;
}

// A plain name matches an active object at any depth, while a path must start at an object without
// a parent. For "Menu/List/Row", slash is 4, the first pass takes "List" from 5 to 8, and the
// second takes "Row" from 10 to the end. If the path fails under one "Menu", the next root of that
// name is tried.
GameObject* Engine::Find(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string_view root = nameOrPath.substr(0, slash);
    for (const auto& object : objects_) {
        if (object->Name() != root || !object->ActiveInHierarchy()) continue;
        if (slash == std::string_view::npos) return object.get();
        if (object->Parent()) continue;
        GameObject* at = object.get();
        for (size_t from = slash; at && from != std::string_view::npos;) {
            const size_t next = nameOrPath.find('/', from + 1);
            at = at->FindChild(nameOrPath.substr(from + 1, next - from - 1));
            from = next;
        }
        if (at && at->ActiveInHierarchy()) return at;
    }
    return nullptr;
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    // Marked before anything else, so a repeated Destroy reached through the calls below returns
    // at once.
    object.destroyed_ = true;
    object.RefreshActive();
    for (GameObject* child : object.children_) Destroy(*child);
    contacts_->Forget(object);
    // The object stays allocated until its scene unloads, so references to it stay valid and
    // simply find it inactive.
}

void Engine::KeepAcrossLoads(GameObject& object) {
    // Keeping starts from the topmost parent, because a kept child whose parent was freed would
    // hold a dangling pointer.
    GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* at = stack.back();
        stack.pop_back();
        at->kept_ = true;
        stack.insert(stack.end(), at->children_.begin(), at->children_.end());
    }
}

std::vector<GameObject*> Engine::Objects() const {
    std::vector<GameObject*> live;
    for (const auto& object : objects_)
        if (!object->Destroyed()) live.push_back(object.get());
    return live;
}

void Engine::OnObjectActivated(GameObject& object) {
    if (loading_) return;
    firstFrameDue_ = true;
    // Walked by index with the size read again each time, since OnCreate may add components. The
    // created flag is set before the call so that a nested activation cannot create the same
    // component twice.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!component.created) {
            component.created = true;
            component.OnCreate();
        }
    }
}

void Engine::OnObjectDeactivated(GameObject& object) {
    // Only the host is cleared, as this may happen while ResumeSequences walks the list by index;
    // the entry is erased at the end of such a walk.
    for (RunningSequence& running : sequences_)
        if (running.host == &object) running.host = nullptr;
}

void Engine::OnComponentAdded(Component& component) {
    if (!loading_) createDue_ = true;
    if (auto* collider = dynamic_cast<Collider*>(&component)) contacts_->Register(*collider);
}

// --- sequences -------------------------------------------------------------------------------

void Engine::Cover(const GameObject& panel) {
    covers_.push_back(&panel);
}

void Engine::Uncover(const GameObject& panel) {
    std::erase(covers_, &panel);
}

bool Engine::RunsNow(const GameObject& object) const {
    if (!suspended_) return true;
    for (const GameObject* at = &object; at; at = at->Parent())
        if (std::find(covers_.begin(), covers_.end(), at) != covers_.end()) return true;
    return false;
}

void Engine::StartSequence(GameObject& host, Sequence sequence) {
    // A sequence for an inactive host is dropped without running at all.
    if (sequence.Done() || !host.ActiveInHierarchy()) return;
    sequence.Resume();  // runs to its first wait now
    if (sequence.Done()) return;
    StartWait(sequence.Wait());
    sequences_.push_back({&host, std::move(sequence)});
}

void Engine::StartWait(WaitState& wait) const {
    // Waits become absolute end times: 0.5 seconds started at time 10 ends at 10.5. Scaled waits
    // stand still at a time scale of zero and real ones do not, but both stop while the game is
    // suspended.
    if (wait.kind == WaitState::Kind::ScaledSeconds) wait.until = time_.time + wait.seconds;
    if (wait.kind == WaitState::Kind::RealSeconds) wait.until = time_.gameRealtime + wait.seconds;
}

bool Engine::WaitOver(const WaitState& wait) const {
    switch (wait.kind) {
        case WaitState::Kind::NextFrame:
            // No clock is checked, so this wait ends at whichever pass of ResumeSequences reaches
            // it next.
            return true;
        case WaitState::Kind::ScaledSeconds:
            return time_.time + kTimeEpsilon >= wait.until;
        case WaitState::Kind::RealSeconds:
            return time_.gameRealtime + kTimeEpsilon >= wait.until;
        case WaitState::Kind::Until:
            return (*wait.condition)();
    }
    return true;
}

void Engine::ResumeSequences() {
    // Sequences started while resuming wait for the next frame.
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!sequences_[i].host || sequences_[i].sequence.Done()) continue;
        if (!RunsNow(*sequences_[i].host)) continue;
        if (!WaitOver(sequences_[i].sequence.Wait())) continue;
        // Take the sequence out while it runs: it may start others and grow the list.
        Sequence running = std::move(sequences_[i].sequence);
        running.Resume();
        if (!running.Done()) StartWait(running.Wait());
        // Stored by index, since the list may have been reallocated meanwhile. If the host went
        // inactive during the run, its entry is now null and the sweep below drops it.
        sequences_[i].sequence = std::move(running);
    }
    std::erase_if(sequences_, [](const RunningSequence& running) {
        return !running.host || running.sequence.Done();
    });
}

// --- the frame -------------------------------------------------------------------------------

template <class Call>
void Engine::ForEachActiveComponent(Call call) {
    // Objects created during the walk wait for the next phase.
    const size_t count = objects_.size();
    // Indexing survives growth of the list, and Destroy removes nothing from it, so positions
    // hold. Activity is checked again before each component because the previous call may have
    // deactivated the object.
    for (size_t i = 0; i < count; ++i) {
        GameObject& object = *objects_[i];
        if (!object.ActiveInHierarchy() || !RunsNow(object)) continue;
        for (size_t c = 0; c < object.components_.size() && object.ActiveInHierarchy(); ++c)
            call(*object.components_[c]);
    }
}

void Engine::CallCreate() {
    // The flag is cleared before the walk, so components added during it set it again and get
    // their own pass in the next frame.
    if (!std::exchange(createDue_, false)) return;
    firstFrameDue_ = true;
    ForEachActiveComponent([](Component& component) {
        if (component.created) return;
        component.created = true;
        component.OnCreate();
    });
}

void Engine::CallFirstFrame() {
    if (!std::exchange(firstFrameDue_, false)) return;
    ForEachActiveComponent([](Component& component) {
        // A component still waiting for OnCreate is passed over, which keeps creation ahead of the
        // first frame.
        if (component.started || !component.created) return;
        component.started = true;
        component.OnFirstFrame();
    });
}

void Engine::NoteStepStart() {
    for (const auto& object : objects_) {
        StepPose& step = object->lastStep_;
        step.before = {object->LocalPosition(), object->LocalRotation()};
        // The version is taken here and again after the step; DrawnPlacement passes both on with
        // the earlier pose to place the object between steps.
        step.versionBefore = object->LocalTransformVersion();
    }
}

void Engine::NoteStepEnd() {
    for (const auto& object : objects_)
        object->lastStep_.versionAfter = object->LocalTransformVersion();
}

double Engine::StepShare() const {
    // With a quarter of a step left in the accumulator the share is 0.25. The epsilon in
    // RunFixedSteps can leave the accumulator just below zero, which the clamp absorbs.
    return std::clamp(time_.fixedAccumulator / Time::kFixedStep, 0.0, 1.0);
}

// Each object's own move is drawn between its steps, under its parent as the parent is drawn:
// a child the game places every frame (the plate outline beside the ball) stays with its
// parent's drawn place.
Placement Engine::DrawnPlacement(const GameObject& object) const {
    const Placement local =
        deflect::DrawnPlacement(object.LastStep(), {object.LocalPosition(), object.LocalRotation()},
                                object.LocalTransformVersion(), StepShare());
    const GameObject* parent = object.Parent();
    if (!parent) return local;
    // Recurses up to the root, so every ancestor contributes its drawn place. With an unrotated
    // parent drawn at x 10 with scale 2, a child at local x 3 is drawn at 16.
    const Placement above = DrawnPlacement(*parent);
    return {
        above.position + Rotated(ScaledBy(local.position, parent->LossyScale()), above.rotation),
        above.rotation + local.rotation};
}

void Engine::RunFixedSteps() {
    // The cap bounds how many steps one long frame can cause; time beyond it is never simulated,
    // though time_.time has already counted it.
    time_.fixedAccumulator += std::min(time_.deltaTime, Time::kMaxFrameStep);
    const double frameDelta = time_.deltaTime;
    // An accumulator holding 2.5 steps runs two and carries half a step into the next frame.
    while (time_.fixedAccumulator + kTimeEpsilon >= Time::kFixedStep) {
        time_.fixedAccumulator -= Time::kFixedStep;
        time_.fixedTime += Time::kFixedStep;
        time_.inFixedStep = true;
        // Components read the step's length as deltaTime during a fixed step; the frame's own
        // value is put back afterwards for the later phases.
        time_.deltaTime = Time::kFixedStep;
        NoteStepStart();
        ForEachActiveComponent([](Component& component) {
            if (component.started) component.OnFixedStep();
        });
        // Contacts follow the components' calls, so moves made in this step take part, and come
        // before the step's end is noted, so their own moves count towards it.
        contacts_->Step();
        NoteStepEnd();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
}

void Engine::RunFrame(double realDelta) {
    // Decided once per frame, so every phase agrees even if a cover opens or closes midway.
    suspended_ = Covered();
    time_.unscaledDeltaTime = realDelta;
    time_.realtimeSinceStartup += realDelta;
    // At time scale 0.5, a delta of 0.02 adds 0.01 to time and 0.02 to gameRealtime. When
    // suspended, both stand still and only realtimeSinceStartup advances.
    time_.deltaTime = suspended_ ? 0 : realDelta * time_.timeScale;
    time_.time += time_.deltaTime;
    if (!suspended_) time_.gameRealtime += realDelta;

    if (onFrameStart) onFrameStart();
    // Comes before the creation calls, so a new scene's objects get OnCreate and OnFirstFrame in
    // this same frame.
    if (!suspended_) ActivateDueScene();
    CallCreate();
    CallFirstFrame();
    if (!suspended_) RunFixedSteps();
    // Runs in suspended frames too, so a cover can still be pressed, and before OnFrame, so
    // components see the effects of input in the same frame.
    input_.Dispatch();
    ForEachActiveComponent([](Component& component) {
        if (component.started) component.OnFrame();
    });
    ResumeSequences();
    ForEachActiveComponent([](Component& component) {
        if (component.started) component.OnAfterFrame();
    });
    if (onRender) onRender();
    ++time_.frameCount;
}

}  // namespace deflect
