/*
 * Fills a label with its local text at start, and does nothing when no label is found.
 */
#include "client/resources/tables/read_local_text.h"

#include "client/resources/tables/local_text_table.h"
#include "engine/core/scene_object.h"
#include "widgets/text/label.h"

void ReadLocalText::Start() {
  if (!label) label = gameObject()->GetComponent<widgets::Label>();
  if (label) label->set_text(LocalTextTable::Instance().GetLocalString(textID, ""));
}
