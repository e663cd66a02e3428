/*
 * Turns a click into a clipboard write followed by a notice; the label is found once at start but
 * read at each click, so its latest text is copied.
 */
#include "client/ui/buttons/copy_label_content.h"

#include "client/platform/device/device_interface.h"
#include "client/resources/tables/local_text_table.h"
#include "client/ui/messages/float_message_manager.h"
#include "engine/core/scene_object.h"

void CopyLabelContent::Start() { m_label = gameObject()->GetComponent<widgets::Label>(); }

void CopyLabelContent::OnClick() {
  std::string content = cpyContent;
  if (content.empty()) {
    // Nothing to copy and nothing copied to tell of.
    if (!engine::Alive(m_label)) return;
    content = m_label->text();
  }
  // An empty label text gets here too and is copied like any other.
  CS::DeviceInterface::CopyTextToClipboard(content);
  FloatMessageManager::getInstance().AddMessage(LocalTextTable::Instance().GetLocalString(copyCompleteMsg, ""), false);
}
