// Imported first by the page's entry: React's scheduler picks its way of queueing work when it loads.
import { installImmediateTasks } from './immediateTasks'

installImmediateTasks(window as unknown as Parameters<typeof installImmediateTasks>[0])
