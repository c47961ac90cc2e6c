#include "src/ui/ExLoader.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/content/StreamingAssets.h"
#include "platform/kelp/EngineTexture.h"
#include "platform/kelp/UIPackage.h"
#include "src/resources/ResourceMgrEx.h"
#include "src/ui/KelpTextureManager.h"
#include "src/ui/WebImagePath.h"
#include "src/util/text/Text.h"

#include <exception>
#include <filesystem>

namespace kx {

using engine::Debug;

namespace {

constexpr std::string_view kLocalResPrefix = "LocalRes/";

engine::Rect WholeOf(const engine::Texture2D& texture) {
    return {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

ExLoader::ExLoader() : URL_ROOT(engine::Application::persistentDataPath()) {}

std::weak_ptr<ExLoader> ExLoader::weakSelf() {
    return std::static_pointer_cast<ExLoader>(shared_from_this());
}

void ExLoader::LoadExternal() {
    if (Contains(url(), URL_PREFIX))
        LoadCachedImage();
    else if (Contains(url(), URL_HTTPS) || Contains(url(), URL_HTTP))
        LoadWebImage();
    else
        LoadStreamingImage();
}

void ExLoader::FreeExternal(const kelp::NTexturePtr& texture) {
    texture->ReleaseRef();
    if (texture == m_ownedTexture && texture->refCount() < 1) {
        m_ownedTexture = nullptr;
        texture->Dispose();
    }
}

void ExLoader::LoadFromPackage(const std::string& itemURL) {
    std::string shown = itemURL;
    auto item = kelp::UIPackage::GetItemByURL(itemURL);
    if (item && item->name().starts_with(I18N_PREFIX)) {
        std::string localized =
            "ui://" + item->packageName() + "/" + text::ReplaceAll(item->name(), I18N_PREFIX, "cha");
        if (kelp::UIPackage::GetItemByURL(localized)) shown = localized;
    }
    GLoader::LoadFromPackage(shown);
}

void ExLoader::StopDownImage() {
    if (auto* download = mExLoadCreateDownLoad.Get()) download->StopDownLoadImage();
}

engine::Texture2D* ExLoader::GetNativeFile(const std::string& path) {
    auto bytes = engine::ReadWholeFile(path);
    if (!bytes) return nullptr;
    auto* texture = engine::Texture2D::Create(engine::Screen::width(), engine::Screen::height());
    texture->LoadImage(*bytes);
    return texture;
}

void ExLoader::Show(const kelp::NTexturePtr& texture) {
    texture->AddRef();
    onExternalLoadSuccess(texture);
}

void ExLoader::ShowOwned(engine::Texture2D* texture) {
    auto owned = kelp::MakeNTexture(texture, WholeOf(*texture), kelp::DestroyMethod::Destroy);
    m_ownedTexture = owned;
    Show(owned);
}

void ExLoader::LoadCachedImage() {
    std::string path = text::ReplaceAll(url(), URL_PREFIX, "");
    if (path.empty()) return;
    // The answer may come after the loader is gone.
    auto finish = [self = weakSelf()](const kelp::NTexturePtr& texture) {
        auto loader = self.lock();
        if (!loader) return;
        if (!texture)
            loader->onExternalLoadFailed();
        else if (!loader->isDisposed())
            loader->Show(texture);
    };
    try {
        KelpTextureManager::Instance().GetNTexture(path, finish, isAsyn);
    } catch (const std::exception&) {
        Debug::LogError("can not find : " + url());
    }
}

void ExLoader::LoadWebImage() {
    auto localPath = WebImageLocalPath(URL_ROOT, url());
    if (!localPath) {
        Debug::LogError("web image refused, its path leaves the local copies: " + url());
        onExternalLoadFailed();
        return;
    }
    std::error_code ec;
    if (std::filesystem::exists(*localPath, ec)) {
        auto* texture = GetNativeFile(*localPath);
        if (!texture) {
            onExternalLoadFailed();
            return;
        }
        ShowOwned(texture);
        return;
    }
    if (!mExLoadCreateDownLoad) {
        auto* go = engine::GameObject::Create("ExLoadCreateDownLoad");
        mExLoadCreateDownLoad = engine::Ref<ExLoadCreateDownLoad>(go->AddComponent<ExLoadCreateDownLoad>());
    }
    if (StarDownFunc) StarDownFunc();
    auto onTexture = [self = weakSelf(), savePath = *localPath](engine::Texture2D* texture) {
        auto loader = self.lock();
        if (!texture) {
            if (loader) loader->onExternalLoadFailed();
            return;
        }
        if (loader) {
            loader->ShowOwned(texture);
            loader->mExLoadCreateDownLoad = nullptr;
        }
        ResourceMgrEx::Instance()->SaveFile(texture->EncodeToPNG(), savePath);
    };
    mExLoadCreateDownLoad->DownLoadImage(url(), DownFunc, EndDownFunc, ErrorDownFunc, onTexture);
}

void ExLoader::LoadStreamingImage() {
    if (Contains(url(), kLocalResPrefix)) ReplaceURL(text::ReplaceAll(url(), kLocalResPrefix, ""));
    std::string error;
    auto bytes = engine::StreamingAssets::ReadAllBytes(
        engine::Application::streamingAssetsPath() + "/" + url(), &error);
    if (!bytes) {
        Debug::LogWarning("ExLoader: " + error);
        onExternalLoadFailed();
        return;
    }
    auto* texture = engine::Texture2D::Create(engine::Screen::width(), engine::Screen::height());
    texture->LoadImage(*bytes);
    ShowOwned(texture);
}

} // namespace kx
