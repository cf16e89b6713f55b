/*
 * Each string is the key its type is registered under, separate from the class name, so renaming a
 * class need not change it.
 */
#include "boss/RegisterBoss.h"

#include "boss/Boss.h"
#include "boss/BossBubbleStream.h"
#include "boss/Head.h"
#include "platform/core/ComponentRegistry.h"

namespace deepbreath {

void RegisterBossComponents() {
    db::ComponentRegistry::Register<Head>("Head");
    db::ComponentRegistry::Register<Boss>("Boss");
    db::ComponentRegistry::Register<BossBubbleStream>("BossBubbleStream");
}

} // namespace deepbreath
