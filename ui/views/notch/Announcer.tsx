import { useEffect, useState } from 'react'
import { noticeAnnouncement, timerAnnouncement, type Announcement } from './announcements'
import { useNotchEnvironment } from './environment'

/**
 * Two live regions that are always there (a region must exist before its text changes to be read): one
 * polite, one assertive for the session's end. Each keeps only its latest message.
 */
export function Announcer() {
  const env = useNotchEnvironment()
  const [latest, setLatest] = useState<Announcement | null>(null)

  useEffect(() => {
    const offTimer = env.timer.subscribe((next, previous) => {
      const said = timerAnnouncement(next, previous)
      if (said) setLatest(said)
    })
    let shown = env.notices.getState().active
    const offNotices = env.notices.subscribe(() => {
      const active = env.notices.getState().active
      if (active && active !== shown) setLatest(noticeAnnouncement(active))
      shown = active
    })
    return () => {
      offTimer()
      offNotices()
    }
  }, [env])

  return (
    <>
      <div role="status" aria-live="polite" data-announce="polite" className="visually-hidden">
        {latest && !latest.urgent ? latest.text : ''}
      </div>
      <div role="alert" aria-live="assertive" data-announce="assertive" className="visually-hidden">
        {latest?.urgent ? latest.text : ''}
      </div>
    </>
  )
}
