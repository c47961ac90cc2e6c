/*
 * Turns each service method into one call of the matching entry of the native core, except
 * SetAlias, which does nothing. Arg lends the core a pointer into the caller's string, or null for
 * an empty optional, and KX_SDK finds the entry at its first use, so a core that cannot be loaded
 * shows up as an exception from the method called. Text coming back goes through TakeText, which
 * copies it and frees the core's buffer.
 */
#include "src/sdk/Services.h"

#include "src/sdk/SdkCore.h"

namespace kx {

using sdkcore::Arg;

void Share::Prepare() { KX_SDK(CSharePrepare)(); }
// Null and empty text stay distinct: an empty optional arrives as null, a present but empty string
// as a pointer to a lone terminator.
void Share::ShareText(const Text& text, int scene) { KX_SDK(CShareShareText)(Arg(text), scene); }
void Share::ShareImage(const Text& shareImage, const Text& thumbImage, const Text& tagName, const Text& description,
                       const Text& title, const Text& messageExt, const Text& action, int scene, int shareType) {
    KX_SDK(CShareShareImage)(Arg(shareImage), Arg(thumbImage), Arg(tagName), Arg(description), Arg(title),
                             Arg(messageExt), Arg(action), scene, shareType);
}
void Share::ShareMusicURL(const Text& musicURL, const Text& dataURL, const Text& description, const Text& title,
                          const Text& thumbImage, int scene) {
    KX_SDK(CShareShareMusicURL)(Arg(musicURL), Arg(dataURL), Arg(description), Arg(title), Arg(thumbImage), scene);
}
void Share::ShareVideoURL(const Text& videoURL, const Text& description, const Text& title, const Text& thumbImage,
                          int scene) {
    KX_SDK(CShareShareVideoURL)(Arg(videoURL), Arg(description), Arg(title), Arg(thumbImage), scene);
}
void Share::ShareLinkURL(const Text& urlstring, const Text& tagName, const Text& description, const Text& title,
                         const Text& thumbImage, int scene) {
    KX_SDK(CShareShareLinkURL)(Arg(urlstring), Arg(tagName), Arg(description), Arg(title), Arg(thumbImage), scene);
}

void Push::Prepare() { KX_SDK(CPushPrepare)(); }
void Push::SetOtherInfo(const Text& key, const Text& value) { KX_SDK(CPushSetOtherInfo)(Arg(key), Arg(value)); }
// The entry's spelling must stay as the core has it: KX_SDK looks the symbol up by this very text.
void Push::CallFuntionBegin() { KX_SDK(CPushCallFuntionBegin)(); }
void Push::AddFunctionParam(const Text& key, const Text& value) { KX_SDK(CPushAddFunctionParam)(Arg(key), Arg(value)); }
void Push::CallFunction(const Text& name) { KX_SDK(CPushCallFunction)(Arg(name)); }
void Push::CallFunctionEnd() { KX_SDK(CPushCallFunctionEnd)(); }
void Push::CancelPush(const Text& key) { KX_SDK(CPushCancelPush)(Arg(key)); }
void Push::LocalPush(const Text& key, const Text& content, const Text& time, int pushType, int repeatUnit) {
    KX_SDK(CPushLocalPush)(Arg(key), Arg(content), Arg(time), pushType, repeatUnit);
}
void Push::SetAlias(const Text&) {}

// The core returns text here too; it is passed to TakeText only so that its memory is released.
void GameAnalysis::Prepare() { sdkcore::TakeText(KX_SDK(CGameAnalysisPrepare)()); }
GameAnalysis::Text GameAnalysis::GetOtherInfo(const Text& key) {
    // A null from the core comes back as an empty optional, which callers can tell from an empty
    // string.
    return sdkcore::TakeText(KX_SDK(CGameAnalysisGetOtherInfo)(Arg(key)));
}
void GameAnalysis::SetOtherInfo(const Text& key, const Text& value) {
    KX_SDK(CGameAnalysisSetOtherInfo)(Arg(key), Arg(value));
}
void GameAnalysis::Commit() { KX_SDK(CGameAnalysisCommit)(); }

} // namespace kx
