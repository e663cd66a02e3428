/*
 * Runs engine tasks on three shared host components held in static slots. The start and stop calls
 * reach their host through an accessor, and Host fills the slot again when its component is no
 * longer alive. Purchase tasks have a host of their own, so stopping all of them leaves the tasks
 * on the other two running. The purchase stops and the StopCoroutine without arguments also ask
 * for a full collection.
 */
#include "client/core/scheduler/commons_task_hosts.h"

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/core/scheduler/invoker.h"
#include "engine/core/world.h"

using TemplatePlugins::Log::LogManager;

// Takes the slot by reference so that a new host is stored for later callers; while the old one is
// alive, `name` goes unused.
std::shared_ptr<engine::WenkBehaviour>& CommonsTaskHosts::Host(std::shared_ptr<engine::WenkBehaviour>& slot,
                                                              const char* name) {
  if (!engine::Alive(slot)) slot = engine::World::Current().CreateObject(name)->AddComponent<NullBehaviour>();
  return slot;
}

std::shared_ptr<engine::WenkBehaviour> CommonsTaskHosts::CoroutineBehaviour() {
  return Host(coroutineBehaviour, "CoroutineBehaviour");
}
std::shared_ptr<engine::WenkBehaviour> CommonsTaskHosts::CoroutineBehaviour1() {
  return Host(coroutineBehaviour1, "CoroutineBehaviour1");
}
std::shared_ptr<engine::WenkBehaviour> CommonsTaskHosts::PurchaseBehaviour() {
  return Host(sPurchaseBehaviour, "PurchaseBehaviour");
}

std::shared_ptr<engine::Coroutine> CommonsTaskHosts::StartCoroutine(engine::Task routine) {
  return CoroutineBehaviour()->StartCoroutine(std::move(routine));
}

std::shared_ptr<engine::Coroutine> CommonsTaskHosts::StartCoroutine(engine::Task routine, const engine::WenkBehaviour*) {
  return StartCoroutine(std::move(routine));
}

std::shared_ptr<engine::Coroutine> CommonsTaskHosts::StartCoroutine_NotStop(engine::Task routine) {
  return CoroutineBehaviour1()->StartCoroutine(std::move(routine));
}

// Hands the task to the ordinary host only, and requests no collection, unlike the purchase stops.
void CommonsTaskHosts::StopCoroutine(const std::shared_ptr<engine::Coroutine>& routine) {
  CoroutineBehaviour()->StopCoroutine(routine);
}

void CommonsTaskHosts::StopCoroutine() {
  Invoker::Instance()->ClearInvoker();
  RequestFullCollection();
}

std::shared_ptr<engine::Coroutine> CommonsTaskHosts::StartPurchaseCoroutine(engine::Task routine) {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("StartPurchaseCoroutine");
  return PurchaseBehaviour()->StartCoroutine(std::move(routine));
}

void CommonsTaskHosts::StopPurchaseCoroutine(const std::shared_ptr<engine::Coroutine>& routine) {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("StopPurchaseCoroutine");
  PurchaseBehaviour()->StopCoroutine(routine);
  RequestFullCollection();
}

// The host itself stays, so the next purchase task starts on the same component.
void CommonsTaskHosts::StopPurchaseCoroutine() {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("StopPurchaseCoroutine");
  PurchaseBehaviour()->StopAllCoroutines();
  RequestFullCollection();
}

void CommonsTaskHosts::RequestFullCollection() {
  if (fullCollectionHook) fullCollectionHook();
}

// Only releases the handles; the next use of a host makes a new one, while MainBehaviour() returns
// null until set again.
void CommonsTaskHosts::ResetStatics() {
  mainBehaviour.reset();
  coroutineBehaviour.reset();
  coroutineBehaviour1.reset();
  sPurchaseBehaviour.reset();
  fullCollectionHook = nullptr;
}
